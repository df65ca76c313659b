/*
 * Renames a file to another case of its name and checks the result by the spelling a directory
 * search reports. Where the direct move left the old case, the file goes through a numbered
 * temporary name in the same folder.
 */
#include "platform/windows/case_rename.h"

#include <string>
#include <windows.h>

namespace velmora {

namespace {

bool SpeltAs(const std::filesystem::path& file)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(file.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    // The search reports the name as stored, so only an exact match shows the new case took.
    return file.filename().native() == found.cFileName;
}

} // namespace

bool RenameCase(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (MoveFileExW(from.c_str(), to.c_str(), 0) == FALSE)
        return false;
    if (SpeltAs(to))
        return true;
    // The name is free once the file has left it; a step name that is taken is passed over.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path step = to.parent_path() / (L"~velmora-" + std::to_wstring(GetCurrentProcessId()) +
                                                               L"-" + std::to_wstring(attempt));
        if (MoveFileExW(from.c_str(), step.c_str(), 0) == FALSE)
            continue;
        if (MoveFileExW(step.c_str(), to.c_str(), 0) != FALSE)
            return true;
        // The step name worked but the final move failed, so the file returns to from.
        MoveFileExW(step.c_str(), from.c_str(), 0);
        return false;
    }
    return false;
}

} // namespace velmora
