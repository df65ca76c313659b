#include "batch/run_undo.h"

#include <system_error>
#include <vector>

#include "platform/name_case.h"
#include "platform/undo_files.h"

namespace velmora {

namespace {

// The access time is left out: merely reading a file changes it.
bool StillAsLeft(const std::filesystem::path& file, const std::optional<FileStamp>& left)
{
    const std::optional<FileStamp> now = StampOfFile(file);
    return now && left && now->size == left->size && now->modified == left->modified && now->volume == left->volume &&
           now->identity == left->identity;
}

// A name whose state cannot be told counts as free: the move that follows never replaces anyway.
bool IsFree(const std::filesystem::path& path)
{
    std::error_code error;
    return !std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool Revert(const JournalChange& change, const std::filesystem::path& run, FileSystem& files)
{
    const std::filesystem::path path(change.path);
    const std::filesystem::path other(change.other);
    switch (change.kind) {
    case ChangeKind::Renamed:
        // Where names ignore case, a rename that changed only the case finds its old name taken
        // by the file itself.
        return StillAsLeft(other, change.after) && (IsFree(path) || IsCaseRename(other, path)) &&
               MoveWithoutReplacing(other, path);
    case ChangeKind::Created: {
        std::error_code error;
        return StillAsLeft(path, change.after) && std::filesystem::remove(path, error);
    }
    case ChangeKind::Rewritten: {
        if (change.other.empty() || !change.before || !StillAsLeft(path, change.after))
            return false;
        const std::optional<std::string> previous = files.ReadFile(run / other);
        if (!previous || !files.WriteFile(path, *previous))
            return false;
        // Only a file's owner may set its times: a file of another owner that the user may write
        // gets its content back with the time of the undo, as the run gave it the time of the run.
        RestoreFileTimes(path, *change.before);
        return true;
    }
    case ChangeKind::TimesChanged:
        return change.before && StillAsLeft(path, change.after) && RestoreFileTimes(path, *change.before);
    case ChangeKind::Deleted:
        // A file deleted for good cannot come back.
        return !change.other.empty() && StillAsLeft(other, change.after) && IsFree(path) &&
               RestoreFromTrash(other, path);
    case ChangeKind::FolderMade: {
        // Only while empty: whatever someone put there since stays, and so does the folder.
        std::error_code error;
        return std::filesystem::is_directory(std::filesystem::symlink_status(path, error)) &&
               std::filesystem::is_empty(path, error) && !error && std::filesystem::remove(path, error);
    }
    }
    return false;
}

std::vector<JournalChange> ChangesOf(const std::filesystem::path& run, const FileSystem& files)
{
    std::vector<JournalChange> changes;
    const std::optional<std::string> text = files.ReadFile(run / kChangesFileName);
    std::string_view rest = text ? std::string_view(*text) : std::string_view();
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // A line cut short by a run that was killed while writing it has no line feed: its change
        // may not have been made, so it is not reverted.
        if (end == std::string_view::npos)
            break;
        if (std::optional<JournalChange> change = ParseJournalLine(rest.substr(0, end)))
            changes.push_back(std::move(*change));
        rest.remove_prefix(end + 1);
    }
    return changes;
}

} // namespace

UndoCounts UndoRun(const std::filesystem::path& run, FileSystem& files)
{
    const std::vector<JournalChange> changes = ChangesOf(run, files);
    UndoCounts counts;
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        if (Revert(*change, run, files))
            ++counts.undone;
        else
            ++counts.left;
    }
    return counts;
}

std::optional<UndoCounts> UndoLastRun(JournalStore& store, FileSystem& files)
{
    const std::optional<std::filesystem::path> run = store.LastRunNotUndone();
    if (!run)
        return std::nullopt;
    const UndoCounts counts = UndoRun(*run, files);
    AppendToFile(*run / kUndoneFileName, std::to_string(counts.undone) + " " + std::to_string(counts.left) + "\n",
                 AppendReach::OnDisk);
    return counts;
}

} // namespace velmora
