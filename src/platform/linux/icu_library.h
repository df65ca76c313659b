#pragma once

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

namespace velmora {

/// The functions of ICU the code page conversions use. ICU and its data are loaded on the first
/// conversion rather than at start, so that the command line, which converts only for the content
/// modes, starts without them.
struct IcuLibrary
{
    decltype(&ucnv_open) open;
    decltype(&ucnv_close) close;
    decltype(&ucnv_reset) reset;
    decltype(&ucnv_setFallback) setFallback;
    decltype(&ucnv_setSubstChars) setSubstChars;
    decltype(&ucnv_setFromUCallBack) setFromUCallBack;
    decltype(&ucnv_setToUCallBack) setToUCallBack;
    decltype(&ucnv_fromUChars) fromUChars;
    decltype(&ucnv_toUChars) toUChars;
    decltype(&ucnv_cbFromUWriteSub) cbFromUWriteSub;
    decltype(&ucnv_cbFromUWriteBytes) cbFromUWriteBytes;
    decltype(&UCNV_TO_U_CALLBACK_STOP) toUCallbackStop;
    decltype(&u_strFromUTF8WithSub) strFromUtf8WithSub;
    decltype(&u_strToUTF8) strToUtf8;
};

/// ICU's common library, loaded by the first call from any thread; later calls wait for the first
/// one to finish. Where it cannot be loaded the program ends with a message and the status 127,
/// as the system's loader ends a program that lacks a library it links.
const IcuLibrary& Icu();

} // namespace velmora
