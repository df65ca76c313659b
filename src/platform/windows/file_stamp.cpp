/*
 * Reads a file's stamp (size, write and access times, volume serial and file index) through a
 * handle, and appends to or flushes files. Each call opens and closes its own handle, so the calls
 * share no state.
 */
#include "platform/file_stamp.h"

#include <windows.h>

#include "platform/windows/handle_io.h"
#include "platform/windows/win32_handle.h"

namespace velmora {

namespace {

std::int64_t Ticks(const FILETIME& time)
{
    // Joins the two 32-bit halves into one count of 100-nanosecond ticks; for example, high 1 and
    // low 5 give 4294967301.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

} // namespace

std::optional<FileStamp> StampOfFile(const std::filesystem::path& path)
{
    // Opened for no access at all: the stamp of a file open elsewhere or read-only can be read.
    const Win32Handle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.Valid() || GetFileInformationByHandle(file.Get(), &info) == FALSE)
        return std::nullopt;
    return FileStamp{(static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                     Ticks(info.ftLastWriteTime), Ticks(info.ftLastAccessTime), info.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

bool AppendToFile(const std::filesystem::path& file, std::string_view bytes, AppendReach reach)
{
    Win32Handle handle(CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid())
        return false;
    if (!WriteWhole(handle.Get(), bytes))
        return false;
    // With AppendReach::Written, the written bytes are enough; otherwise they must also be flushed
    // to disk. Either way, the close must succeed.
    return (reach == AppendReach::Written || FlushFileBuffers(handle.Get()) != FALSE) && handle.Close();
}

bool SyncToDisk(const std::filesystem::path& file)
{
    // Flushing needs write access; OPEN_EXISTING makes a missing file fail rather than be created.
    Win32Handle handle(CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return handle.Valid() && FlushFileBuffers(handle.Get()) != FALSE && handle.Close();
}

} // namespace velmora
