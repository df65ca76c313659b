#include "platform/linux/kept_content.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include "platform/linux/fd_io.h"
#include "platform/linux/unique_fd.h"

namespace velmora {

namespace {

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Only this user may read what is kept: it may come from a private folder.
UniqueFd CreateKept(const std::filesystem::path& keptName)
{
    return UniqueFd(OpenRetrying(keptName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

// The system copies the bytes itself, never through the program's memory.
bool CopyAll(int from, int to)
{
    off_t offset = 0;
    for (;;) {
        const ssize_t sent = ::sendfile(to, from, &offset, std::size_t{1} << 30);
        if (sent == 0)
            return true;
        if (sent < 0 && errno != EINTR)
            return false;
    }
}

KeptContent KeepCopy(const std::filesystem::path& file, const struct stat& found, const std::filesystem::path& keptName)
{
    const UniqueFd from = OpenRegularFile(file.c_str());
    struct stat opened
    {};
    if (!from.Valid() || ::fstat(from.Get(), &opened) != 0 || !SameFile(opened, found))
        return KeptContent::NotKept;
    UniqueFd to = CreateKept(keptName);
    if (!to.Valid())
        return KeptContent::NotKept;
    if (!CopyAll(from.Get(), to.Get()) || !to.Close()) {
        ::unlink(keptName.c_str());
        return KeptContent::NotKept;
    }
    return KeptContent::Copied;
}

} // namespace

KeptContent KeepOldFile(const std::filesystem::path& file, const struct stat& found,
                        const std::filesystem::path& keptName)
{
    if (::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, keptName.c_str(), 0) == 0) {
        // Another file may have taken the name since the rewrite began: only the old one is kept.
        struct stat linked
        {};
        if (::lstat(keptName.c_str(), &linked) == 0 && SameFile(linked, found))
            return KeptContent::Linked;
        ::unlink(keptName.c_str());
        return KeptContent::NotKept;
    }
    // Another volume (EXDEV), a file system without hard links, or a link count at its limit.
    return KeepCopy(file, found, keptName);
}

KeptContent KeepOldContent(std::string_view bytes, const std::filesystem::path& keptName)
{
    UniqueFd to = CreateKept(keptName);
    if (!to.Valid())
        return KeptContent::NotKept;
    if (!WriteAll(to.Get(), bytes) || !to.Close()) {
        ::unlink(keptName.c_str());
        return KeptContent::NotKept;
    }
    return KeptContent::Copied;
}

} // namespace velmora
