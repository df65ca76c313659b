#include "batch/journaling_folder_files.h"

#include <functional>
#include <system_error>
#include <utility>
#include <vector>

namespace velmora {

namespace {

// A link is rewritten through to its file, so that file's content is the one to keep.
NativePath ContentHolder(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(file, error))
        return file.native();
    const std::filesystem::path target = std::filesystem::canonical(file, error);
    return error ? file.native() : target.native();
}

// The previous content is kept before the new one takes the file's name, and forgotten again
// when the rewrite fails; the change is recorded only once it has been made.
class Rewrite
{
public:
    Rewrite(const std::filesystem::path& file, std::optional<FileStamp> before, JournalSink& journal)
        : m_file(file), m_journal(journal), m_before(before)
    {
        if (m_before)
            m_kept = journal.KeepPreviousContent(ContentHolder(file));
    }

    bool Finish(bool succeeded)
    {
        if (!succeeded) {
            if (m_kept)
                m_journal.ForgetKept(*m_kept);
            return false;
        }
        const ChangeKind kind = m_before ? ChangeKind::Rewritten : ChangeKind::Created;
        m_journal.Record({kind, m_file.native(), m_kept.value_or(NativePath()), m_before, StampOfFile(m_file)});
        return true;
    }

private:
    std::filesystem::path m_file;
    JournalSink& m_journal;
    std::optional<FileStamp> m_before;
    std::optional<NativePath> m_kept;
};

class JournalingReplacement final : public FileReplacement
{
public:
    JournalingReplacement(std::unique_ptr<FileReplacement> inner, const std::filesystem::path& file,
                          std::optional<FileStamp> before, JournalSink& journal)
        : m_inner(std::move(inner)), m_file(file), m_before(before), m_journal(journal)
    {}

    bool Append(std::string_view bytes) override { return m_inner->Append(bytes); }

    AppendedText AppendTextOf(const std::filesystem::path& source) override { return m_inner->AppendTextOf(source); }

    bool Commit() override
    {
        Rewrite rewrite(m_file, m_before, m_journal);
        return rewrite.Finish(m_inner->Commit());
    }

private:
    std::unique_ptr<FileReplacement> m_inner;
    std::filesystem::path m_file;
    std::optional<FileStamp> m_before;
    JournalSink& m_journal;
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

bool JournalingFolderFiles::MoveFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (!m_inner.MoveFile(from, to))
        return false;
    m_journal.Record({ChangeKind::Renamed, from.native(), to.native(), std::nullopt, StampOfFile(to)});
    return true;
}

bool JournalingFolderFiles::DeleteFile(const std::filesystem::path& file)
{
    const std::optional<FileStamp> before = StampOfFile(file);
    if (!m_inner.DeleteFile(file))
        return false;
    m_journal.Record({ChangeKind::Deleted, file.native(), NativePath(), before, std::nullopt});
    return true;
}

std::optional<std::filesystem::path> JournalingFolderFiles::TrashFile(const std::filesystem::path& file)
{
    const std::optional<FileStamp> before = StampOfFile(file);
    std::optional<std::filesystem::path> inTrash = m_inner.TrashFile(file);
    if (inTrash)
        m_journal.Record({ChangeKind::Deleted, file.native(), inTrash->native(), before, StampOfFile(*inTrash)});
    return inTrash;
}

std::optional<std::string_view> JournalingFolderFiles::ReadFileInto(const std::filesystem::path& file,
                                                                    std::string& buffer) const
{
    m_lastRead.emplace(file, StampOfFile(file));
    return m_inner.ReadFileInto(file, buffer);
}

std::optional<FileStamp> JournalingFolderFiles::StampBeforeReading(const std::filesystem::path& file) const
{
    if (m_lastRead && m_lastRead->first == file)
        return m_lastRead->second;
    return StampOfFile(file);
}

bool JournalingFolderFiles::WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    Rewrite rewrite(file, StampBeforeReading(file), m_journal);
    return rewrite.Finish(m_inner.WriteFile(file, bytes));
}

std::unique_ptr<FileReplacement> JournalingFolderFiles::ReplaceInPieces(const std::filesystem::path& file)
{
    std::unique_ptr<FileReplacement> inner = m_inner.ReplaceInPieces(file);
    if (!inner)
        return nullptr;
    return std::make_unique<JournalingReplacement>(std::move(inner), file, StampBeforeReading(file), m_journal);
}

bool JournalingFolderFiles::SetFileTimes(const std::filesystem::path& file, const std::optional<LocalTime>& creation,
                                         const std::optional<LocalTime>& access,
                                         const std::optional<LocalTime>& modification)
{
    const std::optional<FileStamp> before = StampOfFile(file);
    if (!m_inner.SetFileTimes(file, creation, access, modification))
        return false;
    m_journal.Record({ChangeKind::TimesChanged, file.native(), NativePath(), before, StampOfFile(file)});
    return true;
}

bool JournalingFileSystem::WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    Rewrite rewrite(file, StampOfFile(file), m_journal);
    return rewrite.Finish(m_inner.WriteFile(file, bytes));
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
