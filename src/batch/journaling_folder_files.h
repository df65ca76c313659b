#pragma once

#include "batch/run_journal.h"
#include "platform/file_system.h"
#include "platform/folder_files.h"

namespace velmora {

/// Does what the folder files it stands for do, and reports each change that succeeds to the
/// run's journal: a run goes through it so that whatever it changes can be reverted.
class JournalingFolderFiles final : public FolderFiles
{
public:
    /// inner does the work; files tells whether a file is there where the journal wants no stamps
    /// (a plan); journal hears of every change. All three outlive this object.
    JournalingFolderFiles(FolderFiles& inner, const FileSystem& files, JournalSink& journal)
        : m_inner(inner), m_files(files), m_journal(journal)
    {}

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
    std::optional<FileStamp> SetFileTimes(const NativePath& file, const std::optional<LocalTime>& creation,
                                          const std::optional<LocalTime>& access,
                                          const std::optional<LocalTime>& modification) override;

private:
    /// The times a volume left on the first file given them in this run.
    struct TimesLeft
    {
        std::uint64_t volume = 0;
        std::optional<LocalTime> access;
        std::optional<LocalTime> modification;
        std::int64_t accessed = 0;
        std::int64_t modified = 0;
    };

    /// Tells the journal of a change made.
    void Record(ChangeKind kind, NativePathView path, NativePathView other, const std::optional<FileStamp>& before,
                const std::optional<FileStamp>& after);

    /// The stamp undo checks the file against; nothing in a plan.
    std::optional<FileStamp> StampForUndo(const NativePath& file) const;

    /// The stamp of a file just given the times; before is its stamp before the change.
    std::optional<FileStamp> StampAfterTimes(const NativePath& file, const FileStamp& before,
                                             const std::optional<LocalTime>& access,
                                             const std::optional<LocalTime>& modification);

    FolderFiles& m_inner;
    const FileSystem& m_files;
    JournalSink& m_journal;
    std::optional<TimesLeft> m_timesLeft;
    // The change being recorded, its paths' room kept from one change to the next.
    JournalChange m_change;
};

/// Does what the file system it stands for does, and reports each folder a run makes to its
/// journal.
class JournalingFileSystem final : public FileSystem
{
public:
    /// inner does the work; journal hears of every folder made. Both outlive this object.
    JournalingFileSystem(FileSystem& inner, JournalSink& journal) : m_inner(inner), m_journal(journal) {}

    std::optional<std::string_view> ReadFileInto(const std::filesystem::path& file, std::string& buffer) const override
    {
        return m_inner.ReadFileInto(file, buffer);
    }
    bool WriteFile(const std::filesystem::path& file, std::string_view bytes) override;
    bool Exists(const std::filesystem::path& path) const override { return m_inner.Exists(path); }
    bool IsFolder(const std::filesystem::path& path) const override { return m_inner.IsFolder(path); }
    bool IsPlainFolder(const std::filesystem::path& path) const override { return m_inner.IsPlainFolder(path); }
    bool EnsureFolder(const std::filesystem::path& path) override;
    void RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                                   const std::function<void()>& betweenEntries) override
    {
        m_inner.RemoveLeftoverTemporaries(folder, betweenEntries);
    }

private:
    FileSystem& m_inner;
    JournalSink& m_journal;
};

} // namespace velmora
