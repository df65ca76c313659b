/*
 * Builds the table of real system calls that the file operations go through, and keeps one
 * process-wide copy that tests may change entry by entry.
 */
#include "platform/linux/posix_calls.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace velmora {

PosixCalls SystemPosixCalls()
{
    return PosixCalls{
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        [](int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); },
        [](int fd, const void* bytes, std::size_t size) { return ::write(fd, bytes, size); },
        [](int fd) { return ::fsync(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
        [](int fromFolder, const char* from, int toFolder, const char* to) {
            // With RENAME_NOREPLACE the rename fails with EEXIST rather than replacing a file
            // already at to.
            return ::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE);
        },
        [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
            return ::linkat(fromFolder, from, toFolder, to, flags);
        },
        [](int from, off_t* fromOffset, int to, std::size_t size) {
            // A null destination offset makes the kernel write at to's own offset and advance it,
            // while from's own offset stays where it was.
            return ::copy_file_range(from, fromOffset, to, nullptr, size, 0);
        },
    };
}

PosixCalls& ActivePosixCalls()
{
    static PosixCalls calls = SystemPosixCalls();
    return calls;
}

} // namespace velmora
