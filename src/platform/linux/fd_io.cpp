#include "platform/linux/fd_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/posix_calls.h"

namespace velmora {

int OpenRetrying(const char* path, int flags, mode_t mode)
{
    int fd = -1;
    do {
        fd = ActivePosixCalls().open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteAll(int fd, std::string_view bytes)
{
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ActivePosixCalls().write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) { // no progress and no error: treat as a full device
            errno = ENOSPC;
            return false;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

bool FsyncRetrying(int fd)
{
    int result = -1;
    do {
        result = ActivePosixCalls().fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

std::optional<std::string_view> ReadToEnd(int fd, std::size_t expectedSize, std::string& buffer)
{
    // One byte beyond the expected size lets the read that finds the end come back at once.
    constexpr std::size_t kUnknownSizeBuffer = 65536;
    const std::size_t wanted = expectedSize > 0 ? expectedSize + 1 : kUnknownSizeBuffer;
    if (buffer.size() < wanted) {
        buffer.resize(wanted);
    }
    std::size_t done = 0;
    for (;;) {
        if (done == buffer.size()) {
            buffer.resize(buffer.size() * 2); // the file grew meanwhile
        }
        const ssize_t got = ActivePosixCalls().read(fd, buffer.data() + done, buffer.size() - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            return std::string_view(buffer.data(), done);
        }
        const bool shortRead = static_cast<std::size_t>(got) < buffer.size() - done;
        done += static_cast<std::size_t>(got);
        // A regular file gives less than asked only at its end: no further read to find it.
        if (shortRead && expectedSize > 0 && done == expectedSize) {
            return std::string_view(buffer.data(), done);
        }
    }
}

namespace {

/// The second half of opening a regular file: O_NONBLOCK keeps a FIFO put in its place since the
/// look from holding the open, and the opened file itself is checked (expected: the file looked at,
/// when known).
UniqueFd OpenCheckedRegularFile(const char* path, int extraFlags, const struct stat* expected, struct stat* openedInfo)
{
    struct stat info
    {};
    UniqueFd fd(OpenRetrying(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | extraFlags));
    if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        (expected != nullptr && (info.st_dev != expected->st_dev || info.st_ino != expected->st_ino))) {
        return UniqueFd();
    }
    // The status flags are those it was opened with; only O_NONBLOCK goes.
    if (::fcntl(fd.Get(), F_SETFL, extraFlags) != 0) {
        return UniqueFd();
    }
    if (openedInfo != nullptr) {
        *openedInfo = info;
    }
    return fd;
}

} // namespace

UniqueFd OpenRegularFile(const char* path, int extraFlags, struct stat* openedInfo)
{
    // A look first, so that a device is not even opened (opening some has effects of its own).
    struct stat info
    {};
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
        return UniqueFd();
    }
    return OpenCheckedRegularFile(path, extraFlags, nullptr, openedInfo);
}

UniqueFd OpenLookedAtFile(const char* path, const struct stat& looked, int extraFlags, struct stat* openedInfo)
{
    if (!S_ISREG(looked.st_mode)) {
        return UniqueFd();
    }
    return OpenCheckedRegularFile(path, extraFlags, &looked, openedInfo);
}

} // namespace velmora
