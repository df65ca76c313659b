#pragma once

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/linux/posix_calls.h"

namespace velmora {

/// Makes the real disk fail on purpose while it lives, by replacing system calls the file
/// operations make; every call comes back as it was at its end. Works for root too, where
/// permission bits stop nothing. Calls are counted from 1 over the whole life of the object.
class DiskFaults
{
public:
    DiskFaults() : m_saved(ActivePosixCalls()) {}
    DiskFaults(const DiskFaults&) = delete;
    DiskFaults& operator=(const DiskFaults&) = delete;
    ~DiskFaults() { ActivePosixCalls() = m_saved; }

    /// The disk fills up during the n-th write call (copies inside the kernel count as writes):
    /// it stores half of its bytes, and the call that would store the rest fails with ENOSPC.
    /// Later writes succeed again.
    void FillDiskDuringWrite(int n)
    {
        auto state = std::make_shared<WriteState>();
        // How much of size the call stores, or -1 when it fails.
        const auto stored = [state, n](std::size_t size) {
            const int call = ++state->calls;
            if (call == n && size >= 2)
                return static_cast<ssize_t>(size / 2);
            if (call == n || call == n + 1) {
                errno = ENOSPC;
                return ssize_t{-1};
            }
            return static_cast<ssize_t>(size);
        };
        ActivePosixCalls().write = [real = m_saved.write, stored](int fd, const void* bytes, std::size_t size) {
            const ssize_t storing = stored(size);
            return storing < 0 ? storing : real(fd, bytes, static_cast<std::size_t>(storing));
        };
        ActivePosixCalls().copyFileRange = [real = m_saved.copyFileRange, stored](int from, off_t* fromOffset, int to,
                                                                                  std::size_t size) {
            const ssize_t storing = stored(size);
            return storing < 0 ? storing : real(from, fromOffset, to, static_cast<std::size_t>(storing));
        };
    }

    /// Every write fails with ENOSPC before storing anything, copies inside the kernel too.
    void FillDisk()
    {
        ActivePosixCalls().write = [](int, const void*, std::size_t) {
            errno = ENOSPC;
            return ssize_t{-1};
        };
        ActivePosixCalls().copyFileRange = [](int, off_t*, int, std::size_t) {
            errno = ENOSPC;
            return ssize_t{-1};
        };
    }

    /// Copies between files inside the kernel fail with error, as they do where the kernel or
    /// file system cannot make them (EXDEV, EINVAL, ENOSYS, EOPNOTSUPP), after goodCopies calls
    /// went through.
    void RefuseKernelCopies(int error, int goodCopies = 0)
    {
        ActivePosixCalls().copyFileRange = [real = m_saved.copyFileRange, error,
                                            goodCopies](int from, off_t* fromOffset, int to, std::size_t size) mutable {
            if (goodCopies-- > 0)
                return real(from, fromOffset, to, size);
            errno = error;
            return ssize_t{-1};
        };
    }

    /// Before each copy inside the kernel, someone else cuts the source file down to keep bytes.
    void ShrinkSourcesBeforeKernelCopies(off_t keep)
    {
        ActivePosixCalls().copyFileRange = [real = m_saved.copyFileRange, keep](int from, off_t* fromOffset, int to,
                                                                                std::size_t size) {
            // The source is open for reading only; its path through /proc reaches the file itself.
            if (::truncate(("/proc/self/fd/" + std::to_string(from)).c_str(), keep) != 0)
                return ssize_t{-1};
            return real(from, fromOffset, to, size);
        };
    }

    /// Flushing to the disk fails with EIO, as it does when the disk reports a write error late.
    void FailFlushes()
    {
        ActivePosixCalls().fsync = [](int) {
            errno = EIO;
            return -1;
        };
    }

    /// Giving a file a name ending in targetEnd fails with EIO (every name when it is empty): a
    /// replacement, a move or the link that names a new file. The rest go through.
    void FailRenamesOnto(std::string targetEnd = {})
    {
        const auto fails = [targetEnd](const char* to) { return std::string_view(to).ends_with(targetEnd); };
        ActivePosixCalls().link = [real = m_saved.link, fails](int fromFolder, const char* from, int toFolder,
                                                               const char* to, int flags) {
            if (fails(to)) {
                errno = EIO;
                return -1;
            }
            return real(fromFolder, from, toFolder, to, flags);
        };
        ActivePosixCalls().rename = [real = m_saved.rename, fails](const char* from, const char* to) {
            if (fails(to)) {
                errno = EIO;
                return -1;
            }
            return real(from, to);
        };
        ActivePosixCalls().renameNoReplace = [real = m_saved.renameNoReplace, fails](int fromFolder, const char* from,
                                                                                     int toFolder, const char* to) {
            if (fails(to)) {
                errno = EIO;
                return -1;
            }
            return real(fromFolder, from, toFolder, to);
        };
    }

    /// Files without a name cannot be made (EOPNOTSUPP), as on file systems that make none.
    void RefuseUnnamedFiles()
    {
        ActivePosixCalls().open = [real = m_saved.open](const char* path, int flags, mode_t mode) {
            if ((flags & O_TMPFILE) == O_TMPFILE) {
                errno = EOPNOTSUPP;
                return -1;
            }
            return real(path, flags, mode);
        };
    }

    /// A file is not linked by its descriptor alone (ENOENT), as older kernels refuse it to those
    /// who may not read every folder.
    void RefuseLinksByDescriptor()
    {
        ActivePosixCalls().link = [real = m_saved.link](int fromFolder, const char* from, int toFolder, const char* to,
                                                        int flags) {
            if ((flags & AT_EMPTY_PATH) != 0) {
                errno = ENOENT;
                return -1;
            }
            return real(fromFolder, from, toFolder, to, flags);
        };
    }

    /// Reading a file whose name ends in nameEnd fails with EIO after the open succeeded and
    /// goodReads reads went through, as a bad sector does; other files read normally.
    void FailReadsOf(std::string nameEnd, int goodReads = 0)
    {
        auto readsLeft = std::make_shared<std::map<int, int>>(); // per bad descriptor
        ActivePosixCalls().open = [real = m_saved.open, readsLeft, nameEnd, goodReads](const char* path, int flags,
                                                                                       mode_t mode) {
            const int fd = real(path, flags, mode);
            if (fd >= 0) {
                if (std::string_view(path).ends_with(nameEnd))
                    (*readsLeft)[fd] = goodReads;
                else
                    readsLeft->erase(fd);
            }
            return fd;
        };
        ActivePosixCalls().read = [real = m_saved.read, readsLeft](int fd, void* buffer, std::size_t size) {
            const auto bad = readsLeft->find(fd);
            if (bad != readsLeft->end() && bad->second-- <= 0) {
                errno = EIO;
                return ssize_t{-1};
            }
            return real(fd, buffer, size);
        };
    }

private:
    struct WriteState
    {
        int calls = 0;
    };

    PosixCalls m_saved;
};

} // namespace velmora
