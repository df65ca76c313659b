/*
 * Finds the folder of the running program's file by asking the system for its full path.
 */
#include "platform/program_folders.h"

#include <string>
#include <windows.h>

namespace velmora {

std::filesystem::path RunningProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A length equal to the buffer size means the path was cut short: the buffer doubles and
        // the call repeats.
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

// The modules are installed beside the program.
std::filesystem::path InstalledModuleFolder()
{
    return {};
}

} // namespace velmora
