// Never installed and never run: the program loads libcurl, libcrypto, ICU, libacl and libattr only
// when it first needs them, so its own file names none of them. This program is linked against both and names the
// functions the program takes from them, so that dpkg-shlibdeps can work out which packages, in
// which versions, the Debian package must depend on (see velmora_deb_dependencies.cmake.in).

#include <acl/libacl.h>
#include <attr/libattr.h>

#include <curl/curl.h>
#include <openssl/evp.h>

#include "platform/linux/curl_library.h"
#include "platform/linux/icu_library.h"

namespace {

// Every field named: a function added to the program's set and not here fails the build.
[[gnu::used]] const velmora::CurlLibrary kCurl{
    curl_easy_init,    curl_easy_cleanup, curl_easy_reset,   curl_easy_setopt,
    curl_easy_perform, curl_easy_getinfo, curl_slist_append, curl_slist_free_all,
};
[[gnu::used]] const velmora::IcuLibrary kIcu{
    ucnv_open,
    ucnv_close,
    ucnv_reset,
    ucnv_setFallback,
    ucnv_setSubstChars,
    ucnv_setFromUCallBack,
    ucnv_setToUCallBack,
    ucnv_fromUChars,
    ucnv_toUChars,
    ucnv_cbFromUWriteSub,
    ucnv_cbFromUWriteBytes,
    UCNV_TO_U_CALLBACK_STOP,
    u_strFromUTF8WithSub,
    u_strToUTF8,
};
[[gnu::used]] const auto kCurlGlobalInit = curl_global_init;
[[gnu::used]] const auto kDigest = EVP_Digest;
[[gnu::used]] const auto kMd5 = EVP_md5;
[[gnu::used]] const auto kAccessListCopy = perm_copy_fd;
[[gnu::used]] const auto kAttributeCopy = attr_copy_fd;

} // namespace

int main()
{
    return 0;
}
