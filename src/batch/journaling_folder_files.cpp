#include "batch/journaling_folder_files.h"

#include <functional>
#include <utility>
#include <vector>

namespace velmora {

namespace {

// What undo needs of a file before a change: its stamp, as stampOf reads it. A plan only tells a
// rewrite from a new file, as the plan itself sees the folder, and reads no stamp.
template <typename StampReader>
std::optional<FileStamp> StateBefore(const std::filesystem::path& file, const FileSystem& files,
                                     const JournalSink& journal, StampReader stampOf)
{
    if (journal.KeepsForUndo())
        return stampOf(file);
    return files.Exists(file) ? std::optional<FileStamp>(FileStamp{}) : std::nullopt;
}

std::int64_t TimeLeft(const std::optional<LocalTime>& set, std::int64_t before, std::int64_t probed)
{
    return set ? probed : before;
}

std::optional<FileStamp> StampAfter(const std::filesystem::path& file, const JournalSink& journal,
                                    const std::optional<FileStamp>& committed)
{
    if (!journal.KeepsForUndo())
        return std::nullopt;
    return committed ? committed : StampOfFile(file);
}

// The writer keeps the previous content in the journal itself, just before the new content takes
// the file's name (a hard link where it can); the change is recorded once it has been made, as
// one that cannot be undone where the content could not be kept.
class Rewrite
{
public:
    /// Whether the writer can keep the previous content.
    enum class Writer
    {
        Keeps,
        KeepsNothing,
    };

    Rewrite(const std::filesystem::path& file, std::optional<FileStamp> before, JournalSink& journal,
            Writer writer = Writer::Keeps)
        : m_file(file), m_journal(journal), m_before(before)
    {
        if (m_before && journal.KeepsForUndo() && writer == Writer::Keeps)
            m_place = journal.PlaceForPreviousContent(m_before->size);
    }
    Rewrite(const Rewrite&) = delete;
    Rewrite& operator=(const Rewrite&) = delete;
    ~Rewrite()
    {
        if (m_place)
            m_journal.GiveBack(*m_place);
    }

    /// True when the previous content is to be kept.
    bool Keeping() const { return m_place.has_value(); }

    /// Starts the replacement that writes the new content, keeping the previous one.
    std::unique_ptr<FileReplacement> Start(FolderFiles& files) const
    {
        return m_place ? files.ReplaceKeeping(m_file, m_place->path) : files.ReplaceInPieces(m_file);
    }

    /// Records the change when it succeeded, with the stamp the writer read of the file it left
    /// where it read one; returns succeeded.
    bool Finish(bool succeeded, KeptContent kept, const std::optional<FileStamp>& committed = std::nullopt)
    {
        NativePath keptName;
        if (m_place && succeeded && kept != KeptContent::NotKept)
            keptName = std::exchange(m_place, std::nullopt)->name;
        if (!succeeded)
            return false;
        const ChangeKind kind = m_before ? ChangeKind::Rewritten : ChangeKind::Created;
        m_journal.Record(
            {kind, m_file.native(), std::move(keptName), m_before, StampAfter(m_file, m_journal, committed)});
        return true;
    }

private:
    std::filesystem::path m_file;
    JournalSink& m_journal;
    std::optional<FileStamp> m_before;
    std::optional<KeptPlace> m_place;
};

class JournalingReplacement final : public FileReplacement
{
public:
    /// How the file is written.
    enum class Writes
    {
        OverWhatIsThere, // before: the state of what is there
        ANewFile,        // where nothing has the name
    };

    JournalingReplacement(FolderFiles& inner, const std::filesystem::path& file, std::optional<FileStamp> before,
                          JournalSink& journal, Writes writes = Writes::OverWhatIsThere)
        : m_rewrite(file, before, journal),
          m_inner(writes == Writes::ANewFile ? inner.CreateInPieces(file) : m_rewrite.Start(inner))
    {}

    /// False when the replacement could not be started.
    bool Started() const { return m_inner != nullptr; }

    bool Append(std::string_view bytes) override { return m_inner->Append(bytes); }

    AppendedText AppendTextOf(const std::filesystem::path& source) override { return m_inner->AppendTextOf(source); }

    bool Commit() override
    {
        const bool committed = m_inner->Commit();
        return m_rewrite.Finish(committed, m_inner->Kept(), m_inner->CommittedStamp());
    }

    KeptContent Kept() const override { return m_inner->Kept(); }

    std::optional<FileStamp> CommittedStamp() const override { return m_inner->CommittedStamp(); }

private:
    Rewrite m_rewrite;
    std::unique_ptr<FileReplacement> m_inner;
};

} // namespace

std::unique_ptr<FolderHold> JournalingFolderFiles::HoldFolder(const std::filesystem::path& folder)
{
    return m_inner.HoldFolder(folder);
}

bool JournalingFolderFiles::ListEntries(const std::filesystem::path& folder,
                                        const std::function<void(const FolderEntry&)>& visit) const
{
    return m_inner.ListEntries(folder, visit);
}

void JournalingFolderFiles::Record(ChangeKind kind, NativePathView path, NativePathView other,
                                   const std::optional<FileStamp>& before, const std::optional<FileStamp>& after)
{
    m_change.kind = kind;
    m_change.path.assign(path);
    m_change.other.assign(other);
    m_change.before = before;
    m_change.after = after;
    m_journal.Record(m_change);
}

std::optional<FileStamp> JournalingFolderFiles::StampForUndo(const NativePath& file) const
{
    return m_journal.KeepsForUndo() ? m_inner.StampOf(file) : std::nullopt;
}

bool JournalingFolderFiles::MoveFile(const NativePath& from, const NativePath& to)
{
    if (!m_inner.MoveFile(from, to))
        return false;
    Record(ChangeKind::Renamed, from, to, std::nullopt, StampForUndo(to));
    return true;
}

// Undo needs nothing of a deleted file but where it went and how it is there.
bool JournalingFolderFiles::DeleteFile(const NativePath& file)
{
    if (!m_inner.DeleteFile(file))
        return false;
    Record(ChangeKind::Deleted, file, {}, std::nullopt, std::nullopt);
    return true;
}

std::optional<TrashedFile> JournalingFolderFiles::TrashFile(const NativePath& file)
{
    std::optional<TrashedFile> trashed = m_inner.TrashFile(file);
    if (trashed)
        Record(ChangeKind::Deleted, file, trashed->path.native(), std::nullopt, trashed->stamp);
    return trashed;
}

// A read leads to a change only now and then: the stamp undo needs is read when the file is
// written, not before every read.
std::optional<std::string_view> JournalingFolderFiles::ReadFileInto(const std::filesystem::path& file,
                                                                    std::string& buffer) const
{
    return m_inner.ReadFileInto(file, buffer);
}

bool JournalingFolderFiles::WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    Rewrite rewrite(file,
                    StateBefore(file, m_files, m_journal, [this](const auto& path) { return m_inner.StampOf(path); }),
                    m_journal);
    if (!rewrite.Keeping())
        return rewrite.Finish(m_inner.WriteFile(file, bytes), KeptContent::NotKept);
    const std::unique_ptr<FileReplacement> replacement = rewrite.Start(m_inner);
    const bool written = replacement && replacement->Append(bytes) && replacement->Commit();
    return written ? rewrite.Finish(true, replacement->Kept(), replacement->CommittedStamp())
                   : rewrite.Finish(false, KeptContent::NotKept);
}

std::unique_ptr<FileReplacement> JournalingFolderFiles::ReplaceInPieces(const std::filesystem::path& file)
{
    auto replacement = std::make_unique<JournalingReplacement>(
        m_inner, file,
        StateBefore(file, m_files, m_journal, [this](const auto& path) { return m_inner.StampOf(path); }), m_journal);
    if (!replacement->Started())
        return nullptr;
    return replacement;
}

// Nothing has the name, so there is no stamp before the change to read.
std::unique_ptr<FileReplacement> JournalingFolderFiles::CreateInPieces(const std::filesystem::path& file)
{
    auto replacement = std::make_unique<JournalingReplacement>(m_inner, file, std::nullopt, m_journal,
                                                               JournalingReplacement::Writes::ANewFile);
    if (!replacement->Started())
        return nullptr;
    return replacement;
}

std::optional<FileStamp> JournalingFolderFiles::SetFileTimes(const NativePath& file,
                                                             const std::optional<LocalTime>& creation,
                                                             const std::optional<LocalTime>& access,
                                                             const std::optional<LocalTime>& modification)
{
    const std::optional<FileStamp> before = m_inner.SetFileTimes(file, creation, access, modification);
    if (!before)
        return std::nullopt;
    const bool keeps = m_journal.KeepsForUndo();
    Record(ChangeKind::TimesChanged, file, {}, keeps ? before : std::nullopt,
           keeps ? StampAfterTimes(file, *before, access, modification) : std::nullopt);
    return before;
}

// The same times set on files of one volume leave the same times on each (the volume rounds or
// bounds them alike): the stamp after the change is read once a volume and worked out for the
// rest.
std::optional<FileStamp> JournalingFolderFiles::StampAfterTimes(const NativePath& file, const FileStamp& before,
                                                                const std::optional<LocalTime>& access,
                                                                const std::optional<LocalTime>& modification)
{
    const bool probed = m_timesLeft && m_timesLeft->volume == before.volume && m_timesLeft->access == access &&
                        m_timesLeft->modification == modification;
    if (!probed) {
        const std::optional<FileStamp> after = m_inner.StampOf(file);
        if (after && after->volume == before.volume && after->identity == before.identity)
            m_timesLeft = TimesLeft{before.volume, access, modification, after->accessed, after->modified};
        return after;
    }
    FileStamp after = before;
    after.accessed = TimeLeft(access, before.accessed, m_timesLeft->accessed);
    after.modified = TimeLeft(modification, before.modified, m_timesLeft->modified);
    return after;
}

// The batch writes through its folder files; a write through here is recorded, but its previous
// content is not kept.
bool JournalingFileSystem::WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    Rewrite rewrite(file, StateBefore(file, m_inner, m_journal, StampOfFile), m_journal, Rewrite::Writer::KeepsNothing);
    return rewrite.Finish(m_inner.WriteFile(file, bytes), KeptContent::NotKept);
}

// Only the folders that were missing are recorded, the highest first, so that undoing newest
// first removes the deepest first.
bool JournalingFileSystem::EnsureFolder(const std::filesystem::path& path)
{
    std::vector<std::filesystem::path> missing;
    std::filesystem::path folder = path.lexically_normal();
    if (!folder.has_filename())
        folder = folder.parent_path(); // a trailing separator
    for (; folder.has_filename() && !m_inner.Exists(folder); folder = folder.parent_path())
        missing.push_back(folder);
    const bool made = m_inner.EnsureFolder(path);
    for (auto newFolder = missing.rbegin(); newFolder != missing.rend(); ++newFolder) {
        if (m_inner.IsFolder(*newFolder))
            m_journal.Record({ChangeKind::FolderMade, newFolder->native(), NativePath(), std::nullopt, std::nullopt});
    }
    return made;
}

} // namespace velmora
