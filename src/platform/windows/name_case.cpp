#include "platform/name_case.h"

#include <climits>
#include <windows.h>

namespace velmora {

// The file system compares names by an upper-case table of its own, which the invariant
// upper-casing follows for every letter in use.
std::filesystem::path::string_type CaseFolded(const std::filesystem::path::string_type& path)
{
    if (path.empty() || path.size() > INT_MAX)
        return path;
    std::wstring folded(path.size(), L'\0');
    const int size = static_cast<int>(path.size());
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, path.data(), size, folded.data(), size, nullptr, nullptr,
                      0) != size)
        return path;
    return folded;
}

} // namespace velmora
