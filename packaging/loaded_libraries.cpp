// Never installed and never run: the program loads libcurl and libcrypto only when it first
// needs them, so its own file names neither. This program is linked against both and names the
// functions the program takes from them, so that dpkg-shlibdeps can work out which packages, in
// which versions, the Debian package must depend on (see velmora_deb_dependencies.cmake.in).

#include <curl/curl.h>
#include <openssl/evp.h>

#include "platform/linux/curl_library.h"

namespace {

// Every field named: a function added to the program's set and not here fails the build.
[[gnu::used]] const velmora::CurlLibrary kCurl{
    curl_easy_init,    curl_easy_cleanup, curl_easy_reset,   curl_easy_setopt,
    curl_easy_perform, curl_easy_getinfo, curl_slist_append, curl_slist_free_all,
};
[[gnu::used]] const auto kCurlGlobalInit = curl_global_init;
[[gnu::used]] const auto kDigest = EVP_Digest;
[[gnu::used]] const auto kMd5 = EVP_md5;

} // namespace

int main()
{
    return 0;
}
