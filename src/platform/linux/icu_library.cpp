#include "platform/linux/icu_library.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

#include "platform/linux/shared_library.h"

// ICU's functions carry its version in their names (ucnv_open_72); its headers rename them, and
// this spells the renamed name out.
#define VELMORA_ICU_NAME_TEXT(name) #name
#define VELMORA_ICU_NAME(name) VELMORA_ICU_NAME_TEXT(name)

namespace velmora {

namespace {

template <typename Function>
Function* Find(const SharedLibrary& library, const char* name, bool& complete)
{
    Function* const function = library.Find<Function>(name);
    complete = complete && function != nullptr;
    return function;
}

IcuLibrary LoadIcu()
{
    constexpr const char* kFileName = "libicuuc.so." U_ICU_VERSION_SHORT;
    static const SharedLibrary library(kFileName);
    bool complete = library.IsOpen();
    const IcuLibrary icu{
        Find<decltype(ucnv_open)>(library, VELMORA_ICU_NAME(ucnv_open), complete),
        Find<decltype(ucnv_close)>(library, VELMORA_ICU_NAME(ucnv_close), complete),
        Find<decltype(ucnv_reset)>(library, VELMORA_ICU_NAME(ucnv_reset), complete),
        Find<decltype(ucnv_setFallback)>(library, VELMORA_ICU_NAME(ucnv_setFallback), complete),
        Find<decltype(ucnv_setSubstChars)>(library, VELMORA_ICU_NAME(ucnv_setSubstChars), complete),
        Find<decltype(ucnv_setFromUCallBack)>(library, VELMORA_ICU_NAME(ucnv_setFromUCallBack), complete),
        Find<decltype(ucnv_setToUCallBack)>(library, VELMORA_ICU_NAME(ucnv_setToUCallBack), complete),
        Find<decltype(ucnv_fromUChars)>(library, VELMORA_ICU_NAME(ucnv_fromUChars), complete),
        Find<decltype(ucnv_toUChars)>(library, VELMORA_ICU_NAME(ucnv_toUChars), complete),
        Find<decltype(ucnv_cbFromUWriteSub)>(library, VELMORA_ICU_NAME(ucnv_cbFromUWriteSub), complete),
        Find<decltype(ucnv_cbFromUWriteBytes)>(library, VELMORA_ICU_NAME(ucnv_cbFromUWriteBytes), complete),
        Find<decltype(UCNV_TO_U_CALLBACK_STOP)>(library, VELMORA_ICU_NAME(UCNV_TO_U_CALLBACK_STOP), complete),
        Find<decltype(u_strFromUTF8WithSub)>(library, VELMORA_ICU_NAME(u_strFromUTF8WithSub), complete),
        Find<decltype(u_strToUTF8)>(library, VELMORA_ICU_NAME(u_strToUTF8), complete),
    };
    if (!complete) {
        // Going on would convert every text wrongly, and files would be written so.
        const char* reason = dlerror();
        std::fprintf(stderr, "velmora: %s could not be loaded: %s\n", kFileName, reason ? reason : "incomplete");
        std::_Exit(127);
    }
    return icu;
}

} // namespace

const IcuLibrary& Icu()
{
    // Made once even when threads race for it: conversions run on worker threads too.
    static const IcuLibrary icu = LoadIcu();
    return icu;
}

} // namespace velmora
