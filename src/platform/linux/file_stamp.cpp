/*
 * Turns a file's status into a FileStamp (size, modification and access times in nanoseconds,
 * device and inode), and appends to or syncs a file by its path. Each helper opens its own
 * descriptor, which UniqueFd closes; false means the open, write, sync or close failed.
 */
#include "platform/file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/linux/fd_io.h"
#include "platform/linux/status_stamp.h"
#include "platform/linux/unique_fd.h"

namespace velmora {

namespace {

std::int64_t Nanoseconds(const timespec& time)
{
    // Whole seconds scaled to nanoseconds plus the leftover nanoseconds: 2 s and 5 ns give
    // 2000000005.
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

FileStamp StampOfStatus(const struct stat& info)
{
    return FileStamp{static_cast<std::uint64_t>(info.st_size), Nanoseconds(info.st_mtim), Nanoseconds(info.st_atim),
                     static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::optional<FileStamp> StampOfFile(const std::filesystem::path& path)
{
    struct stat info
    {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return StampOfStatus(info);
}

bool AppendToFile(const std::filesystem::path& file, std::string_view bytes, AppendReach reach)
{
    // A symbolic link at the path is refused; a missing file is created readable by this user
    // alone.
    UniqueFd fd(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    // AppendReach::Written skips the data sync; the close must succeed as well.
    return fd.Valid() && WriteAll(fd.Get(), bytes) && (reach == AppendReach::Written || ::fdatasync(fd.Get()) == 0) &&
           fd.Close();
}

bool SyncToDisk(const std::filesystem::path& file)
{
    UniqueFd fd(OpenRetrying(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    return fd.Valid() && ::fdatasync(fd.Get()) == 0 && fd.Close();
}

} // namespace velmora
