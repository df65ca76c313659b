/*
 * Simulates a batch run over a PlanOverlay, which records for each path the plan has touched
 * whether it is present, whether it is a folder and, where known, its content; any path not
 * recorded is answered by the real objects. PlannedFileSystem reads, tests and makes folders
 * through the overlay, and PlannedFolderFiles moves, deletes, trashes, writes and sets times the
 * same way, asking the BatchWould* policy for each path the plan has not yet touched. Each success
 * is recorded, so later steps of one plan see earlier ones: a name freed by a move can be taken
 * and a folder made can take files. PlannedFolderFiles tests existence through m_files but records
 * into m_overlay, so both are given the same overlay for these to agree.
 */
#include "batch/planned_files.h"

#include <utility>
#include <vector>

#include "platform/name_case.h"
#include "platform/write_check.h"

namespace velmora {

namespace {

// Spellings of one path such as /a/./b and /a/b/ give one key after normalising; CaseFolded then
// settles how letter case counts.
NativePath KeyOf(const std::filesystem::path& path)
{
    std::filesystem::path normal = path.lexically_normal();
    // a/b/ has an empty file name and parent a/b; a bare root has no relative path and is kept as
    // it is.
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path(); // a trailing separator
    return CaseFolded(normal.native());
}

// The whole new content is never held: a piecewise content is only known to exist.
class PlannedReplacement final : public FileReplacement
{
public:
    // Pieces given to Append are dropped; only Commit changes the plan, so a replacement never
    // committed leaves it as it was.
    PlannedReplacement(std::filesystem::path file, PlanOverlay& overlay) : m_file(std::move(file)), m_overlay(overlay)
    {}

    bool Append(std::string_view) override { return true; }

    // Whether a source can be read changes only the content, which a plan does not hold.
    AppendedText AppendTextOf(const std::filesystem::path&) override { return AppendedText::Appended; }

    bool Commit() override
    {
        // No content is recorded, so ReadFileInto answers such a file from the disk.
        m_overlay.Set(m_file, {true, false, std::nullopt});
        return true;
    }

private:
    std::filesystem::path m_file;
    PlanOverlay& m_overlay;
};

} // namespace

const PlanOverlay::Entry* PlanOverlay::Find(const std::filesystem::path& path) const
{
    const auto found = m_entries.find(KeyOf(path));
    return found == m_entries.end() ? nullptr : &found->second;
}

void PlanOverlay::Set(const std::filesystem::path& path, Entry entry)
{
    m_entries.insert_or_assign(KeyOf(path), std::move(entry));
}

std::optional<std::string_view> PlannedFileSystem::ReadFileInto(const std::filesystem::path& file,
                                                                std::string& buffer) const
{
    const PlanOverlay::Entry* planned = m_overlay.Find(file);
    // A present plain file with no recorded content is known to exist but not by its bytes, so the
    // real file is read.
    if (planned == nullptr || (planned->present && !planned->folder && !planned->content))
        return m_real.ReadFileInto(file, buffer);
    if (!planned->present || planned->folder)
        return std::nullopt;
    buffer.assign(*planned->content);
    return std::string_view(buffer);
}

bool PlannedFileSystem::WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    // A path the plan has already recorded is writable without asking the policy; any other needs
    // BatchWouldWrite.
    if (IsFolder(file) || (!m_overlay.Find(file) && !BatchWouldWrite(file)))
        return false;
    m_overlay.Set(file, {true, false, std::string(bytes)});
    return true;
}

bool PlannedFileSystem::Exists(const std::filesystem::path& path) const
{
    const PlanOverlay::Entry* planned = m_overlay.Find(path);
    return planned != nullptr ? planned->present : m_real.Exists(path);
}

bool PlannedFileSystem::IsFolder(const std::filesystem::path& path) const
{
    const PlanOverlay::Entry* planned = m_overlay.Find(path);
    return planned != nullptr ? planned->present && planned->folder : m_real.IsFolder(path);
}

bool PlannedFileSystem::IsPlainFolder(const std::filesystem::path& path) const
{
    const PlanOverlay::Entry* planned = m_overlay.Find(path);
    return planned != nullptr ? planned->present && planned->folder : m_real.IsPlainFolder(path);
}

bool PlannedFileSystem::EnsureFolder(const std::filesystem::path& path)
{
    std::vector<std::filesystem::path> missing;
    // Walking up from path collects each folder not yet present, in the plan or on disk. With /a
    // there, /a/b/c gives missing = /a/b/c, /a/b and stops with folder = /a.
    std::filesystem::path folder(KeyOf(path));
    for (; folder.has_filename() && !Exists(folder); folder = folder.parent_path())
        missing.push_back(folder);
    // The first missing folder is made in one that is there already, which must take it.
    if (!missing.empty() && m_overlay.Find(folder) == nullptr && !BatchWouldChangeFolder(folder))
        return false;
    for (const std::filesystem::path& made : missing)
        m_overlay.Set(made, {true, true, std::nullopt});
    // When path exists as a file, nothing is missing and the file is not a folder, so the result
    // is false.
    return IsFolder(path);
}

void PlannedFileSystem::RemoveLeftoverTemporaries(const std::filesystem::path&, const std::function<void()>&)
{
    // A plan touches nothing.
}

std::unique_ptr<FolderHold> PlannedFolderFiles::HoldFolder(const std::filesystem::path&)
{
    // A plan locks nothing, so no hold is given.
    return nullptr;
}

bool PlannedFolderFiles::ListEntries(const std::filesystem::path& folder,
                                     const std::function<void(const FolderEntry&)>& visit) const
{
    // Real entries the plan removed are skipped, and those it kept are shown with the plan's
    // folder flag.
    return m_real.ListEntries(folder, [&](const FolderEntry& entry) {
        const PlanOverlay::Entry* planned = m_overlay.Find(folder / NativePath(entry.name));
        if (planned == nullptr)
            visit(entry);
        else if (planned->present)
            visit({entry.name, planned->folder});
    });
}

// A folder the plan makes is the user's own; one that is there already is asked.
bool PlannedFolderFiles::MayChangeFolder(const std::filesystem::path& folder) const
{
    return m_overlay.Find(folder) != nullptr || BatchWouldChangeFolder(folder);
}

bool PlannedFolderFiles::MoveFile(const NativePath& from, const NativePath& to)
{
    // The source must be a plain file, the target free unless only its case differs, the target
    // folder present, and both folders changeable.
    const std::filesystem::path toFolder = std::filesystem::path(KeyOf(to)).parent_path();
    // Where names ignore case, a name spelt in another case is the file itself, which the move renames.
    if (!m_files.Exists(from) || m_files.IsFolder(from) || (m_files.Exists(to) && !IsCaseRename(from, to)) ||
        !m_files.IsFolder(toFolder) || !MayChangeFolder(std::filesystem::path(KeyOf(from)).parent_path()) ||
        !MayChangeFolder(toFolder))
        return false;
    const PlanOverlay::Entry* planned = m_overlay.Find(from);
    // A recorded entry travels with the name, planned content included; an unrecorded source is a
    // real plain file of unknown content.
    PlanOverlay::Entry moved = planned != nullptr ? *planned : PlanOverlay::Entry{true, false, std::nullopt};
    // In this order, so that a new case of the same name keeps the file.
    m_overlay.Set(from, {});
    m_overlay.Set(to, std::move(moved));
    return true;
}

bool PlannedFolderFiles::DeleteFile(const NativePath& file)
{
    const PlanOverlay::Entry* planned = m_overlay.Find(file);
    // A recorded path must be a present plain file; an unrecorded one is left to BatchWouldRemove.
    if (planned != nullptr ? !planned->present || planned->folder : !BatchWouldRemove(file))
        return false;
    if (!MayChangeFolder(std::filesystem::path(KeyOf(file)).parent_path()))
        return false;
    // The default entry marks the name absent, so a later move or write may take it.
    m_overlay.Set(file, {});
    return true;
}

// The plan cannot tell whether a trash would take the file; it is taken away either way.
std::optional<TrashedFile> PlannedFolderFiles::TrashFile(const NativePath& file)
{
    if (!DeleteFile(file))
        return std::nullopt;
    // Succeeds exactly where DeleteFile does.
    return TrashedFile{file, std::nullopt};
}

std::optional<std::string_view> PlannedFolderFiles::ReadFileInto(const std::filesystem::path& file,
                                                                 std::string& buffer) const
{
    // Once recorded, reads go through PlannedFileSystem, which gives planned content or refuses a
    // removed file.
    if (m_overlay.Find(file) != nullptr)
        return m_files.ReadFileInto(file, buffer);
    return m_real.ReadFileInto(file, buffer);
}

bool PlannedFolderFiles::WouldWrite(const std::filesystem::path& file) const
{
    const PlanOverlay::Entry* planned = m_overlay.Find(file);
    // A recorded plain file, even one the plan removed, may be written again while its folder
    // exists in the plan.
    if (planned != nullptr)
        return !planned->folder && m_files.IsFolder(std::filesystem::path(KeyOf(file)).parent_path());
    return BatchWouldWrite(file);
}

bool PlannedFolderFiles::WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    if (!WouldWrite(file))
        return false;
    m_overlay.Set(file, {true, false, std::string(bytes)});
    return true;
}

std::unique_ptr<FileReplacement> PlannedFolderFiles::ReplaceInPieces(const std::filesystem::path& file)
{
    if (!WouldWrite(file))
        return nullptr;
    return std::make_unique<PlannedReplacement>(file, m_overlay);
}

std::unique_ptr<FileReplacement> PlannedFolderFiles::CreateInPieces(const std::filesystem::path& file)
{
    // Any existing path, real or planned, is refused; otherwise the same test as a replacement
    // applies.
    if (m_files.Exists(file))
        return nullptr;
    return ReplaceInPieces(file);
}

// A plan reads no stamps: a file whose times would be set is told by an empty one.
std::optional<FileStamp> PlannedFolderFiles::SetFileTimes(const NativePath& file, const std::optional<LocalTime>&,
                                                          const std::optional<LocalTime>&,
                                                          const std::optional<LocalTime>&)
{
    const PlanOverlay::Entry* planned = m_overlay.Find(file);
    // A recorded present file would take times, a removed one or a folder would not, and any other
    // is left to the policy.
    const bool wouldSet = planned != nullptr ? planned->present && !planned->folder : BatchWouldSetTimes(file);
    return wouldSet ? std::optional(FileStamp{}) : std::nullopt;
}

} // namespace velmora
