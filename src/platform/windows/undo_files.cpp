/*
 * Windows side of undoing file changes. It covers moves that never replace an existing target,
 * putting back a file's access and modification times from a stamp, and taking a file back out of
 * the recycle bin.
 */
#include "platform/undo_files.h"

#include <windows.h>

#include "platform/name_case.h"
#include "platform/windows/case_rename.h"
#include "platform/windows/recycle_bin.h"
#include "platform/windows/win32_handle.h"

namespace velmora {

namespace {

FILETIME FileTimeOf(std::int64_t ticks)
{
    const auto bits = static_cast<std::uint64_t>(ticks);
    // FILETIME holds the 64 bits as low and high 32-bit halves; ticks 0x100000002 give low 2 and
    // high 1.
    return {static_cast<DWORD>(bits & 0xFFFFFFFFu), static_cast<DWORD>(bits >> 32)};
}

} // namespace

bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // A rename that changes only the letter case goes through RenameCase instead of the plain
    // move.
    if (IsCaseRename(from, to))
        return RenameCase(from, to);
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail.
    return MoveFileExW(from.c_str(), to.c_str(), 0) != FALSE;
}

bool RestoreFileTimes(const std::filesystem::path& file, const FileStamp& stamp)
{
    // Write-attributes access is enough for SetFileTime, and the wide sharing lets others keep the
    // file open; an invalid handle makes the result false.
    const Win32Handle handle(CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    const FILETIME access = FileTimeOf(stamp.accessed);
    const FILETIME modification = FileTimeOf(stamp.modified);
    // The null creation time leaves creation as it is.
    return handle.Valid() && SetFileTime(handle.Get(), nullptr, &access, &modification) != FALSE;
}

bool RestoreFromTrash(const std::filesystem::path& inTrash, const std::filesystem::path& original)
{
    return TakeBackFromRecycleBin(inTrash, original);
}

} // namespace velmora
