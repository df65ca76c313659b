#pragma once

#include <array>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/folder_files.h"
#include "platform/linux/freedesktop_trash.h"
#include "platform/linux/held_folder.h"

namespace velmora {

/// Seconds since the epoch of local times, the last two remembered until forgotten: the C
/// library reads the zone's rules again on every conversion, and a batch gives thousands of
/// files the same two times. Forgetting at each run's start keeps a change of zone followed,
/// and gives every file of one run the same moment.
class LocalTimeConversions
{
public:
    std::time_t SecondsOf(const LocalTime& time);
    /// Drops what is remembered; a run calls it as it starts.
    void Forget() { m_remembered = {}; }

private:
    struct Remembered
    {
        LocalTime time;
        std::time_t seconds = 0;
    };
    std::array<std::optional<Remembered>, 2> m_remembered;
    std::size_t m_next = 0;
};

/// Moves or renames from to to, never replacing a file at to; false when that fails.
bool MoveWithin(FolderRelativeName from, FolderRelativeName to);

/// True when deletion may remove the file: a link itself, or a file this user may write that has
/// a write bit at all; never a folder.
bool MayRemove(FolderRelativeName located);

/// MayRemove, also giving the status of what the name names (not followed).
bool MayRemove(FolderRelativeName located, struct stat& info);

/// True when this user may set given times on a file of this status.
bool MaySetGivenTimes(const struct stat& info);

/// The same for the effective user given, so that a run over thousands of files asks for it once.
bool MaySetGivenTimes(const struct stat& info, uid_t user);

/// Folder listing, moves, deletion, quick rewrites and file times through POSIX calls.
class LinuxFolderFiles final : public FolderFiles
{
public:
    std::unique_ptr<FolderHold> HoldFolder(const std::filesystem::path& folder) override;
    bool ListEntries(const std::filesystem::path& folder,
                     const std::function<void(const FolderEntry&)>& visit) const override;
    bool MoveFile(const NativePath& from, const NativePath& to) override;
    bool DeleteFile(const NativePath& file) override;
    std::optional<TrashedFile> TrashFile(const NativePath& file) override;
    std::optional<std::string_view> ReadFileInto(const std::filesystem::path& file, std::string& buffer) const override;
    bool WriteFile(const std::filesystem::path& file, std::string_view bytes) override;
    std::unique_ptr<FileReplacement> ReplaceInPieces(const std::filesystem::path& file) override;
    std::unique_ptr<FileReplacement> CreateInPieces(const std::filesystem::path& file) override;
    std::unique_ptr<FileReplacement> ReplaceKeeping(const std::filesystem::path& file,
                                                    const std::filesystem::path& keptName) override;
    std::optional<FileStamp> StampOf(const NativePath& file) const override;
    std::optional<FileStamp> SetFileTimes(const NativePath& file, const std::optional<LocalTime>& creation,
                                          const std::optional<LocalTime>& access,
                                          const std::optional<LocalTime>& modification) override;

private:
    timespec FileTimeOf(const std::optional<LocalTime>& time);
    bool SetTimesAt(FolderRelativeName file, const struct stat& info, const std::optional<LocalTime>& access,
                    const std::optional<LocalTime>& modification);

    LocalTimeConversions m_conversions;
    const HeldFolder* m_heldFolder = nullptr;
    /// Found anew for each run, when it holds its folder.
    FreedesktopTrash m_trash;
    // The process never changes its user, and asking costs a system call.
    const uid_t m_user = ::geteuid();
};

} // namespace velmora
