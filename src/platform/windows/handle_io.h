#pragma once

#include <algorithm>
#include <string_view>
#include <windows.h>

namespace velmora {

/// Writes all bytes to the file at its current position (its end when opened to append); false on
/// the first error (a write that makes no progress counts as a full disk).
inline bool WriteWhole(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (WriteFile(file, bytes.data(), piece, &written, nullptr) == FALSE || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

} // namespace velmora
