#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/file_replacement.h"
#include "platform/file_stamp.h"
#include "platform/native_path.h"

namespace velmora {

/// One entry of a folder as a listing finds it; the name is in the platform's own form.
struct FolderEntry
{
    std::basic_string_view<std::filesystem::path::value_type> name;
    /// A folder, or a link that leads to one.
    bool isFolder = false;
};

/// A file that FolderFiles::TrashFile put into the trash.
struct TrashedFile
{
    /// Where it lies in the trash.
    std::filesystem::path path;
    /// Its stamp there, as StampOfFile reads it (what a link leads to from there); nothing when
    /// that cannot be told.
    std::optional<FileStamp> stamp;
};

/// Ends a hold of FolderFiles::HoldFolder when it is destroyed.
class FolderHold
{
public:
    virtual ~FolderHold() = default;
};

/// What the batch operations need from the operating system beyond reading whole files and
/// making folders. Paths are in the platform's own form; every operation reports failure through its
/// result and never throws. The operations a run makes once a file take the path as text: a run
/// over many files would otherwise take each path apart into its parts only to hand it on whole.
class FolderFiles
{
public:
    virtual ~FolderFiles() = default;

    /// Lets the calls that follow name the files directly in folder relative to it, held open,
    /// rather than by their whole path, until the result is destroyed (before this object); a
    /// later hold takes the place of an earlier one. Nothing where holding brings no gain.
    virtual std::unique_ptr<FolderHold> HoldFolder(const std::filesystem::path& folder) = 0;

    /// Calls visit for every entry of the folder except the folder itself and its parent, in the
    /// order the system returns them; false when the folder cannot be read.
    virtual bool ListEntries(const std::filesystem::path& folder,
                             const std::function<void(const FolderEntry&)>& visit) const = 0;

    /// Moves or renames a file (a link itself, never what it leads to); an existing target is
    /// never replaced (the move then fails), and a target in another folder is reached only
    /// through real sub-folders of the file's folder, never through a link or its parent.
    virtual bool MoveFile(const NativePath& from, const NativePath& to) = 0;

    /// Deletes a file (a link itself); a folder, a read-only file (no write permission at all) or
    /// a file that the user may not write to stays.
    virtual bool DeleteFile(const NativePath& file) = 0;

    /// Moves a file (a link itself) to the user's trash, from where it can be restored, under the
    /// refusals of DeleteFile; where it went, or nothing when it stays (refused, or no trash takes
    /// it).
    virtual std::optional<TrashedFile> TrashFile(const NativePath& file) = 0;

    /// The whole content of a file of a batch folder read into buffer, as FileSystem::ReadFileInto
    /// reads it (only regular files), except that a link is followed only to a file inside the
    /// folder the path names it in; nothing otherwise.
    virtual std::optional<std::string_view> ReadFileInto(const std::filesystem::path& file,
                                                         std::string& buffer) const = 0;

    /// Replaces the whole content of a file, creating it when missing, by the rules of
    /// FileSystem::WriteFile, except that a link is followed only to a file inside the folder the
    /// path names it in (otherwise, and for a dangling link, nothing is written) and that the bytes
    /// may be left in the disk cache rather than waiting for the disk, as a batch writes thousands
    /// of files. Folders are not created.
    virtual bool WriteFile(const std::filesystem::path& file, std::string_view bytes) = 0;

    /// Starts replacing the whole content of a file piece by piece, as WriteFile does at once, so
    /// that a large content need not be held in memory; nothing when the file may not be written
    /// or the new file cannot be made.
    virtual std::unique_ptr<FileReplacement> ReplaceInPieces(const std::filesystem::path& file) = 0;

    /// Starts writing a new file piece by piece, as ReplaceInPieces does for a missing file, where
    /// nothing has the name: the new file takes it only if nothing took it meanwhile, where the
    /// file system can tell, so that Commit never replaces a file or a link. Nothing when the new
    /// file cannot be made.
    virtual std::unique_ptr<FileReplacement> CreateInPieces(const std::filesystem::path& file) = 0;
    /// Starts replacing a file's content as ReplaceInPieces does, and has Commit keep the present
    /// content at keptName (a free name, on any volume) just before the new content takes its place;
    /// the replacement's Kept() then tells how. Where the new content goes to a new file that takes
    /// the name, the old file itself is kept under keptName by a hard link when keptName is on its
    /// volume; otherwise (another volume, or a file rewritten in place, whose link would change
    /// along with it) the content is copied. A content that cannot be kept does not stop the
    /// rewrite. This default copies the file at Commit.
    virtual std::unique_ptr<FileReplacement> ReplaceKeeping(const std::filesystem::path& file,
                                                            const std::filesystem::path& keptName);

    /// The stamp of a file, as StampOfFile reads it (a link is followed); nothing when there is no
    /// such file. This default reads it by the whole path.
    virtual std::optional<FileStamp> StampOf(const NativePath& file) const;

    /// Sets the creation, last-access and last-modification times of a file from local times; a
    /// time that is absent is left as it is, and so is the creation time where the system keeps
    /// none that can be set. A file the user may not write keeps its times, and a link is followed
    /// only to a file inside the folder the path names it in, as for WriteFile. The file's stamp as
    /// it was before (as StampOf reads it), or nothing when its times stay (refused or failed).
    virtual std::optional<FileStamp> SetFileTimes(const NativePath& file, const std::optional<LocalTime>& creation,
                                                  const std::optional<LocalTime>& access,
                                                  const std::optional<LocalTime>& modification) = 0;
};

} // namespace velmora
