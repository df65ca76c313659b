#include "platform/linux/linux_file_replacement.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/linux/fd_io.h"
#include "platform/linux/file_identity.h"
#include "platform/linux/kept_content.h"
#include "platform/linux/posix_calls.h"
#include "platform/linux/status_stamp.h"
#include "platform/linux/temporary_files.h"
#include "platform/linux/text_piece_copy.h"
#include "platform/linux/unique_fd.h"

namespace velmora {

namespace {

/// Removes a file when it goes out of scope, unless released; nothing for an empty path.
class RemoveOnExit
{
public:
    explicit RemoveOnExit(std::string path) : m_path(std::move(path)), m_armed(!m_path.empty()) {}
    RemoveOnExit(const RemoveOnExit&) = delete;
    RemoveOnExit& operator=(const RemoveOnExit&) = delete;
    ~RemoveOnExit()
    {
        if (m_armed) {
            ::unlink(m_path.c_str());
        }
    }
    void Release() noexcept { m_armed = false; }

private:
    std::string m_path;
    bool m_armed;
};

/// The file whose text is to be appended, opened for reading, its status in openedInfo: a regular
/// file that the link rule reaches; never a FIFO or device, which is not even opened.
UniqueFd OpenSource(const std::filesystem::path& source, LinkRule links, struct stat& openedInfo)
{
    try {
        const std::optional<WriteTarget> target = ResolveWriteTarget(source, links);
        return target && target->found ? OpenLookedAtFile(target->path.c_str(), *target->found, 0, &openedInfo)
                                       : UniqueFd();
    } catch (...) { // std::bad_alloc
        return UniqueFd();
    }
}

/// Renames a file onto a name that nothing held when the rename was decided on. Where the file
/// system cannot refuse a name that is taken, the rename goes ahead as a plain one would.
bool RenameOntoMissing(const std::string& from, const std::filesystem::path& to)
{
    const PosixCalls& calls = ActivePosixCalls();
    if (calls.renameNoReplace(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str()) == 0) {
        return true;
    }
    return (errno == EINVAL || errno == ENOSYS) && calls.rename(from.c_str(), to.c_str()) == 0;
}

bool SyncFolder(const std::filesystem::path& folder)
{
    UniqueFd fd(OpenRetrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.Valid() && FsyncRetrying(fd.Get());
}

/// Where a replacement keeps the previous content (nothing when it keeps none), and how it did.
struct KeepingPrevious
{
    std::filesystem::path keptName;
    KeptContent kept = KeptContent::NotKept;

    /// Gives up what was kept when the new content could not take the file's place.
    void Undo()
    {
        if (kept != KeptContent::NotKept)
            ::unlink(keptName.c_str());
        kept = KeptContent::NotKept;
    }
};

/// A new content written into a temporary file beside the target, which takes the target's name
/// on Commit; the temporary file is removed unless it did. A temporary file without a name (an
/// empty tempPath) is only ever made for a missing target, and goes by itself.
class BesideReplacement final : public FileReplacement
{
public:
    /// old: the status of the file replaced, whose mode bits are given again once the content is
    /// written (writing clears the set-ID bits for anyone but root) and which is kept where keep
    /// names a place; none for a new file.
    BesideReplacement(std::filesystem::path target, UniqueFd fd, std::string tempPath,
                      const std::optional<struct stat>& old, LinkRule links, bool flushToDisk,
                      std::filesystem::path keptName)
        : m_target(std::move(target)), m_fd(std::move(fd)), m_tempPath(std::move(tempPath)), m_removeTemp(m_tempPath),
          m_old(old), m_links(links), m_flushToDisk(flushToDisk), m_keep{std::move(keptName)}
    {}

    bool Append(std::string_view bytes) override
    {
        m_failed = m_failed || !WriteAll(m_fd.Get(), bytes);
        return !m_failed;
    }

    AppendedText AppendTextOf(const std::filesystem::path& source) override
    {
        if (m_failed) {
            return AppendedText::WriteFailed;
        }
        struct stat info
        {};
        const UniqueFd from = OpenSource(source, m_links, info);
        if (!from.Valid()) {
            return AppendedText::Unreadable;
        }
        try {
            const TextCopyResult copy = CopyTextOfFile(from.Get(), info.st_size, m_fd.Get(), m_buffer);
            switch (copy.outcome) {
            case TextCopy::Copied:
                return AppendedText::Appended;
            case TextCopy::ReadFailed:
                // A file that cannot be read whole gives nothing: its first pieces are taken back.
                if (TakeBack(copy.written)) {
                    return AppendedText::Unreadable;
                }
                break;
            case TextCopy::WriteFailed:
                break;
            }
        } catch (...) { // std::bad_alloc of the buffer
        }
        m_failed = true;
        return AppendedText::WriteFailed;
    }

    bool Commit() override
    {
        // Writing takes away only set-ID bits, so only they call for the mode to be given again.
        const bool modeAgain = m_old && (m_old->st_mode & (S_ISUID | S_ISGID)) != 0;
        struct stat written
        {};
        if (m_failed || !m_fd.Valid() || (modeAgain && ::fchmod(m_fd.Get(), m_old->st_mode & 07777) != 0) ||
            (m_flushToDisk && !FsyncRetrying(m_fd.Get())) || ::fstat(m_fd.Get(), &written) != 0 ||
            (Named() && !m_fd.Close())) {
            m_failed = true;
            return false;
        }
        // The old file goes on under the kept name: its content costs no copy.
        if (m_old && !m_keep.keptName.empty())
            m_keep.kept = KeepOldFile(m_target, *m_old, m_keep.keptName);
        if (!TakeTargetName(written)) {
            m_keep.Undo();
            m_failed = true;
            return false;
        }
        m_committed = StampOfStatus(written);
        // Make the new name itself durable; the content is already complete either way.
        if (m_flushToDisk) {
            SyncFolder(m_target.parent_path());
        }
        return true;
    }

    KeptContent Kept() const override { return m_keep.kept; }

    std::optional<FileStamp> CommittedStamp() const override { return m_committed; }

private:
    bool Named() const { return !m_tempPath.empty(); }

    /// Gives the new file (of status written) the target's name. A named one, closed already, is
    /// renamed over the old file. An unnamed one is linked, and then closed: a late write error
    /// takes the name back. A new file for a missing target never replaces a file that took the
    /// name meanwhile, where the file system can tell.
    bool TakeTargetName(const struct stat& written)
    {
        if (Named()) {
            if (!(m_old ? ActivePosixCalls().rename(m_tempPath.c_str(), m_target.c_str()) == 0
                        : RenameOntoMissing(m_tempPath, m_target))) {
                return false;
            }
            m_removeTemp.Release();
            return true;
        }
        if (!NameUnnamed(m_fd.Get(), m_target)) {
            return false;
        }
        if (m_fd.Close()) {
            return true;
        }
        struct stat named
        {};
        if (::lstat(m_target.c_str(), &named) == 0 && named.st_dev == written.st_dev &&
            named.st_ino == written.st_ino) {
            ::unlink(m_target.c_str());
        }
        return false;
    }

    /// Takes the last bytes written back out of the new content.
    bool TakeBack(off_t bytes)
    {
        const off_t start = ::lseek(m_fd.Get(), 0, SEEK_CUR) - bytes;
        return start >= 0 && ::ftruncate(m_fd.Get(), start) == 0 && ::lseek(m_fd.Get(), start, SEEK_SET) == start;
    }

    std::filesystem::path m_target;
    UniqueFd m_fd;
    std::string m_tempPath;
    RemoveOnExit m_removeTemp;
    std::optional<struct stat> m_old;
    LinkRule m_links;
    bool m_flushToDisk;
    KeepingPrevious m_keep;
    std::vector<char> m_buffer; // each source's pieces pass through it in turn
    std::optional<FileStamp> m_committed;
    bool m_failed = false;
};

/// A new content for a file that must stay the very file it is: gathered in memory, then
/// written over the old content on Commit, which is held too and put back when that fails. Always
/// synced, as nothing else stands between a crash and a torn file.
class InPlaceReplacement final : public FileReplacement
{
public:
    InPlaceReplacement(UniqueFd fd, std::string oldContent, const struct stat& info, LinkRule links,
                       std::filesystem::path keptName)
        : m_fd(std::move(fd)), m_old(std::move(oldContent)), m_mode(info.st_mode & 07777),
          m_owned(info.st_uid == ::geteuid()), m_links(links), m_keep{std::move(keptName)}
    {}

    bool Append(std::string_view bytes) override
    {
        try {
            m_new.append(bytes);
        } catch (...) { // std::bad_alloc
            m_failed = true;
        }
        return !m_failed;
    }

    AppendedText AppendTextOf(const std::filesystem::path& source) override
    {
        if (m_failed) {
            return AppendedText::WriteFailed;
        }
        struct stat info
        {};
        const UniqueFd from = OpenSource(source, m_links, info);
        std::optional<std::string_view> content;
        try {
            content = from.Valid() ? ReadToEnd(from.Get(), static_cast<std::size_t>(info.st_size), m_sourceBuffer)
                                   : std::nullopt;
        } catch (...) { // std::bad_alloc
        }
        if (!content) {
            return AppendedText::Unreadable;
        }
        return Append(content->substr(0, content->find('\0'))) ? AppendedText::Appended : AppendedText::WriteFailed;
    }

    bool Commit() override
    {
        if (m_failed) {
            return false;
        }
        // A link to this file would change along with it: the old content, held already, is copied.
        if (!m_keep.keptName.empty())
            m_keep.kept = KeepOldContent(m_old, m_keep.keptName);
        if (!WriteWhole(m_new)) {
            WriteWhole(m_old);
            m_keep.Undo();
            m_failed = true;
        }
        // Writing clears the set-ID bits of a file for anyone but root; its owner may set them again.
        struct stat info
        {};
        if (m_owned && ::fstat(m_fd.Get(), &info) == 0 && (info.st_mode & 07777) != m_mode) {
            ::fchmod(m_fd.Get(), m_mode);
        }
        return !m_failed;
    }

    KeptContent Kept() const override { return m_keep.kept; }

private:
    bool WriteWhole(std::string_view bytes)
    {
        return ::lseek(m_fd.Get(), 0, SEEK_SET) == 0 && WriteAll(m_fd.Get(), bytes) &&
               ::ftruncate(m_fd.Get(), static_cast<off_t>(bytes.size())) == 0 && FsyncRetrying(m_fd.Get());
    }

    UniqueFd m_fd;
    std::string m_old;
    std::string m_new;
    mode_t m_mode;
    bool m_owned;
    LinkRule m_links;
    KeepingPrevious m_keep;
    std::string m_sourceBuffer;
    bool m_failed = false;
};

/// A new file beside a missing one: 0666 less the umask, as any newly created file. It has no name
/// until it takes the target's, where the file system allows: then nobody sees it half-written,
/// and it costs the folder one entry rather than two.
std::unique_ptr<FileReplacement> StartNewFile(const std::filesystem::path& target, LinkRule links, bool flushToDisk)
{
    std::string tempPath;
    UniqueFd fd = CreateUnnamed(target.parent_path(), 0666);
    if (!fd.Valid()) {
        fd = CreateTemporary(target.parent_path(), 0666, tempPath);
    }
    if (!fd.Valid()) {
        return nullptr;
    }
    return std::make_unique<BesideReplacement>(target, std::move(fd), std::move(tempPath), std::nullopt, links,
                                               flushToDisk, std::filesystem::path());
}

/// A new file beside an existing one that takes on all of its identity, or nothing where that
/// cannot be done. Until then the new file is private, so that nobody can open it in between
/// with wider rights.
std::unique_ptr<FileReplacement> StartBeside(const WriteTarget& target, LinkRule links, bool flushToDisk,
                                             const std::filesystem::path& keptName)
{
    const struct stat& found = *target.found;
    if (found.st_nlink != 1 || found.st_uid != ::geteuid()) {
        return nullptr;
    }
    const UniqueFd old = OpenLookedAtFile(target.path.c_str(), found);
    if (!old.Valid()) {
        return nullptr;
    }
    std::string tempPath;
    UniqueFd fd = CreateTemporary(target.path.parent_path(), 0600, tempPath);
    if (!fd.Valid()) {
        return nullptr;
    }
    RemoveOnExit removeTemp(tempPath);
    if (!CarryIdentity(target.path.native(), old.Get(), found, tempPath, fd.Get())) {
        return nullptr;
    }
    auto replacement =
        std::make_unique<BesideReplacement>(target.path, std::move(fd), tempPath, found, links, flushToDisk, keptName);
    removeTemp.Release(); // the replacement removes it from now on
    return replacement;
}

std::unique_ptr<FileReplacement> StartInPlace(const WriteTarget& target, LinkRule links,
                                              const std::filesystem::path& keptName)
{
    UniqueFd fd = OpenLookedAtFile(target.path.c_str(), *target.found, O_RDWR);
    if (!fd.Valid()) {
        return nullptr;
    }
    // A file that cannot be read cannot be put back, and so is not written.
    std::string old;
    const std::optional<std::string_view> content =
        ReadToEnd(fd.Get(), static_cast<std::size_t>(target.found->st_size), old);
    if (!content) {
        return nullptr;
    }
    old.resize(content->size());
    return std::make_unique<InPlaceReplacement>(std::move(fd), std::move(old), *target.found, links, keptName);
}

std::unique_ptr<FileReplacement> StartUnchecked(const std::filesystem::path& file, LinkRule links, bool flushToDisk,
                                                const std::filesystem::path& keptName)
{
    if (file.empty() || !file.has_filename()) {
        return nullptr;
    }
    const std::optional<WriteTarget> target = ResolveWriteTarget(file, links);
    if (!target) {
        return nullptr;
    }
    if (!target->found) {
        return StartNewFile(target->path, links, flushToDisk);
    }
    if (!S_ISREG(target->found->st_mode) || !MayChange(AT_FDCWD, target->path.c_str(), target->found->st_mode)) {
        return nullptr;
    }
    if (std::unique_ptr<FileReplacement> beside = StartBeside(*target, links, flushToDisk, keptName)) {
        return beside;
    }
    return StartInPlace(*target, links, keptName);
}

} // namespace

std::unique_ptr<FileReplacement> StartFileReplacement(const std::filesystem::path& file, LinkRule links,
                                                      bool flushToDisk, const std::filesystem::path& keptName)
{
    try {
        return StartUnchecked(file, links, flushToDisk, keptName);
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<FileReplacement> StartFileCreation(const std::filesystem::path& file, LinkRule links, bool flushToDisk)
{
    if (file.empty() || !file.has_filename()) {
        return nullptr;
    }
    try {
        return StartNewFile(file, links, flushToDisk);
    } catch (...) {
        return nullptr;
    }
}

bool ReplaceFileContent(const std::filesystem::path& file, std::string_view bytes, LinkRule links, bool flushToDisk)
{
    const std::unique_ptr<FileReplacement> replacement = StartFileReplacement(file, links, flushToDisk);
    return replacement && replacement->Append(bytes) && replacement->Commit();
}

} // namespace velmora
