#include "platform/linux/linux_folder_files.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/linux_file_replacement.h"
#include "platform/linux/linux_file_system.h"
#include "platform/linux/posix_calls.h"
#include "platform/linux/status_stamp.h"
#include "platform/linux/write_target.h"

namespace velmora {

namespace {

// For file systems without RENAME_NOREPLACE: a hard link fails on an existing name, so the
// target is never replaced; only once the new name exists is the old one removed.
bool MoveByLink(FolderRelativeName from, FolderRelativeName to)
{
    if (::linkat(from.folder, from.name, to.folder, to.name, 0) != 0) {
        return false;
    }
    if (::unlinkat(from.folder, from.name, 0) != 0) {
        ::unlinkat(to.folder, to.name, 0);
        return false;
    }
    return true;
}

struct FolderCloser
{
    void operator()(DIR* folder) const { ::closedir(folder); }
};
using FolderHandle = std::unique_ptr<DIR, FolderCloser>;

bool IsFolderEntry(int folderFd, const dirent& entry)
{
    if (entry.d_type == DT_DIR) {
        return true;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    // A link counts as what it leads to, as a link to a folder does on Windows.
    struct stat info
    {};
    return ::fstatat(folderFd, entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

bool IsDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

// Windows keeps folders and read-only files, even for an administrator; here a read-only file
// is one without any write permission, or one this user may not write to. A link is removed
// itself, whatever it leads to.
bool MayRemove(FolderRelativeName located)
{
    struct stat info
    {};
    return MayRemove(located, info);
}

bool MayRemove(FolderRelativeName located, struct stat& info)
{
    if (::fstatat(located.folder, located.name, &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(info.st_mode)) {
        return false;
    }
    return S_ISLNK(info.st_mode) || MayChange(located.folder, located.name, info.st_mode);
}

// Only the owner (or root) may set given times, which utimensat checks itself; what is left of
// the write question needs no call of its own: the owner's write bit for the owner (as for
// faccessat), any write bit for root. A batch sets the times of thousands of files.
bool MaySetGivenTimes(const struct stat& info)
{
    return MaySetGivenTimes(info, ::geteuid());
}

bool MaySetGivenTimes(const struct stat& info, uid_t user)
{
    const bool owner = info.st_uid == user;
    return (owner || user == 0) && (info.st_mode & (owner ? S_IWUSR : S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool MoveWithin(FolderRelativeName from, FolderRelativeName to)
{
    if (ActivePosixCalls().renameNoReplace(from.folder, from.name, to.folder, to.name) == 0) {
        return true;
    }
    // Plain rename() would silently replace the target, so it is never the fallback.
    if (errno == EINVAL || errno == ENOSYS) {
        return MoveByLink(from, to);
    }
    return false;
}

std::time_t LocalTimeConversions::SecondsOf(const LocalTime& time)
{
    for (const std::optional<Remembered>& remembered : m_remembered) {
        if (remembered && remembered->time == time)
            return remembered->seconds;
    }
    std::tm local{};
    local.tm_year = time.year - 1900;
    local.tm_mon = time.month - 1;
    local.tm_mday = time.day;
    local.tm_hour = time.hour;
    local.tm_min = time.minute;
    local.tm_sec = time.second;
    local.tm_isdst = -1; // the local zone decides whether summer time applies
    const std::time_t seconds = std::mktime(&local);
    m_remembered[m_next] = Remembered{time, seconds};
    m_next = (m_next + 1) % m_remembered.size();
    return seconds;
}

timespec LinuxFolderFiles::FileTimeOf(const std::optional<LocalTime>& time)
{
    if (!time) {
        return {0, UTIME_OMIT};
    }
    return {m_conversions.SecondsOf(*time), 0};
}

std::unique_ptr<FolderHold> LinuxFolderFiles::HoldFolder(const std::filesystem::path& folder)
{
    m_trash = FreedesktopTrash();
    m_conversions.Forget();
    try {
        return std::make_unique<HeldFolder>(folder.native(), m_heldFolder);
    } catch (...) { // std::bad_alloc: the whole paths serve
        return nullptr;
    }
}

bool LinuxFolderFiles::ListEntries(const std::filesystem::path& folder,
                                   const std::function<void(const FolderEntry&)>& visit) const
{
    FolderHandle handle(::opendir(folder.c_str()));
    if (!handle) {
        return false;
    }
    const int folderFd = ::dirfd(handle.get());
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(handle.get());
        if (entry == nullptr) {
            return errno == 0;
        }
        if (IsDotOrDotDot(entry->d_name)) {
            continue;
        }
        visit(FolderEntry{entry->d_name, IsFolderEntry(folderFd, *entry)});
    }
}

bool LinuxFolderFiles::MoveFile(const NativePath& from, const NativePath& to)
{
    try {
        const FolderRelativeName source = HeldFolder::Locate(m_heldFolder, from);
        const std::string_view fromText = from;
        const std::size_t fromSeparator = fromText.rfind('/');
        const std::string_view folder =
            fromText.substr(0, fromSeparator == std::string_view::npos ? 0 : fromSeparator + 1);
        std::string_view rest = to;
        if (!rest.starts_with(folder)) {
            return false;
        }
        rest.remove_prefix(folder.size());
        const std::size_t separator = rest.rfind('/');
        if (separator == std::string_view::npos || rest.find_first_not_of('/') >= separator) {
            return MoveWithin(source, HeldFolder::Locate(m_heldFolder, to));
        }
        // Into a sub-folder (sorting) only through real folders, so that a link named like one
        // never takes the file out of the folder. From the held folder when the file lies in it,
        // which keeps each sub-folder open for the files after it.
        const std::string_view relative = rest.substr(0, separator);
        const std::string name(rest.substr(separator + 1));
        if (source.folder != AT_FDCWD) {
            return m_heldFolder->MoveIntoSubFolder(source, relative, name.c_str());
        }
        const UniqueFd opened(
            ::open(folder.empty() ? "." : std::string(folder).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        const UniqueFd subFolder = OpenSubFolder(opened.Get(), relative);
        return subFolder.Valid() && MoveWithin(source, {subFolder.Get(), name.c_str()});
    } catch (...) { // std::bad_alloc
        return false;
    }
}

bool LinuxFolderFiles::DeleteFile(const NativePath& file)
{
    const FolderRelativeName located = HeldFolder::Locate(m_heldFolder, file);
    return MayRemove(located) && ::unlinkat(located.folder, located.name, 0) == 0;
}

std::optional<TrashedFile> LinuxFolderFiles::TrashFile(const NativePath& file)
{
    const FolderRelativeName located = HeldFolder::Locate(m_heldFolder, file);
    struct stat info
    {};
    if (!MayRemove(located, info)) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> inTrash = m_trash.MoveIn(located, file, info.st_dev);
    if (!inTrash) {
        return std::nullopt;
    }
    // A move leaves a file's stamp as it was, so a million files cost no second look each; a
    // link may lead somewhere else from the trash.
    std::optional<FileStamp> stamp = S_ISLNK(info.st_mode) ? StampOf(inTrash->native()) : StampOfStatus(info);
    return TrashedFile{std::move(*inTrash), stamp};
}

std::optional<std::string_view> LinuxFolderFiles::ReadFileInto(const std::filesystem::path& file,
                                                               std::string& buffer) const
{
    try {
        const std::optional<WriteTarget> target = ResolveWriteTarget(file, LinkRule::StayInFolder);
        if (!target) {
            return std::nullopt;
        }
        return LinuxFileSystem().ReadFileInto(target->path, buffer);
    } catch (...) { // std::bad_alloc
        return std::nullopt;
    }
}

bool LinuxFolderFiles::WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    return ReplaceFileContent(file, bytes, LinkRule::StayInFolder, false);
}

std::unique_ptr<FileReplacement> LinuxFolderFiles::ReplaceInPieces(const std::filesystem::path& file)
{
    return StartFileReplacement(file, LinkRule::StayInFolder, false);
}

std::unique_ptr<FileReplacement> LinuxFolderFiles::CreateInPieces(const std::filesystem::path& file)
{
    return StartFileCreation(file, LinkRule::StayInFolder, false);
}

std::unique_ptr<FileReplacement> LinuxFolderFiles::ReplaceKeeping(const std::filesystem::path& file,
                                                                  const std::filesystem::path& keptName)
{
    return StartFileReplacement(file, LinkRule::StayInFolder, false, keptName);
}

// Names a file of the held folder by its own name, sparing the walk along the whole path.
std::optional<FileStamp> LinuxFolderFiles::StampOf(const NativePath& file) const
{
    const FolderRelativeName located = HeldFolder::Locate(m_heldFolder, file);
    struct stat info
    {};
    if (::fstatat(located.folder, located.name, &info, 0) != 0)
        return std::nullopt;
    return StampOfStatus(info);
}

bool LinuxFolderFiles::SetTimesAt(FolderRelativeName file, const struct stat& info,
                                  const std::optional<LocalTime>& access, const std::optional<LocalTime>& modification)
{
    // Times are a change like any other: a read-only file keeps them, as on Windows.
    if (!access && !modification) {
        return MayChange(file.folder, file.name, info.st_mode);
    }
    if (!MaySetGivenTimes(info, m_user)) {
        return false;
    }
    const timespec times[2] = {FileTimeOf(access), FileTimeOf(modification)};
    return ::utimensat(file.folder, file.name, times, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<FileStamp> LinuxFolderFiles::SetFileTimes(const NativePath& file,
                                                        const std::optional<LocalTime>& /*creation*/,
                                                        const std::optional<LocalTime>& access,
                                                        const std::optional<LocalTime>& modification)
{
    // Linux keeps no settable creation time.
    try {
        const FolderRelativeName located = HeldFolder::Locate(m_heldFolder, file);
        struct stat info
        {};
        if (::fstatat(located.folder, located.name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) {
            return SetTimesAt(located, info, access, modification) ? std::optional(StampOfStatus(info)) : std::nullopt;
        }
        const std::optional<WriteTarget> target = ResolveWriteTarget(file, LinkRule::StayInFolder);
        if (!target || !target->found ||
            !SetTimesAt({AT_FDCWD, target->path.c_str()}, *target->found, access, modification)) {
            return std::nullopt;
        }
        return StampOfStatus(*target->found);
    } catch (...) { // std::bad_alloc
        return std::nullopt;
    }
}

} // namespace velmora
