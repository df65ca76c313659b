#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "batch/background_sync.h"
#include "batch/run_journal.h"
#include "platform/appended_file.h"

namespace velmora {

/// How many runs the journal keeps at most.
inline constexpr std::size_t kJournalRuns = 20;

/// How many bytes the journal takes at most, previous contents included; less where a tenth of
/// the free space is less.
inline constexpr std::uint64_t kJournalSizeBound = std::uint64_t{1} << 30;

/// How many bytes the journal may take, given its own bound and the free space: the bound, or a
/// tenth of the free space where that is less.
std::uint64_t JournalBound(std::uint64_t sizeBound, std::uint64_t freeSpace);

/// How many of the oldest runs go, given every run's size oldest first: runs leave until at most
/// kJournalRuns stay and their sizes add up to no more than bound. The newest run (the one just
/// written, or a place for the one about to start) stays whatever its size.
std::size_t RunsToDrop(const std::vector<std::uint64_t>& sizesOldestFirst, std::uint64_t bound);

/// The journal of one run, written as the run goes: each change is written to its changes file,
/// held open for the run, before the next one is made, so a killed run leaves every change it
/// made, and is on the disk within kSyncInterval.
/// The previous contents it keeps add up to no more than its bound: a content that would pass it
/// is not kept, and its change cannot be undone. Destroyed, it puts the rest on the disk, removes
/// the run again when it recorded no change, and makes the store keep within its bounds again.
class RunRecorder final : public JournalSink
{
public:
    /// folder: the run's own folder, made already; store: the folder of all runs, kept within
    /// sizeBound; keptBound: how many bytes of previous contents the run may keep.
    RunRecorder(std::filesystem::path folder, std::filesystem::path store, std::uint64_t sizeBound,
                std::uint64_t keptBound);
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;
    ~RunRecorder() override;

    void Record(const JournalChange& change) override;
    bool KeepsForUndo() const override { return true; }
    std::optional<KeptPlace> PlaceForPreviousContent(std::uint64_t size) override;
    void GiveBack(const KeptPlace& place) override;

    /// The run's folder.
    const std::filesystem::path& Folder() const { return m_folder; }

private:
    /// How long written changes may wait before they are put on the disk.
    static constexpr std::chrono::milliseconds kSyncInterval{100};

    std::filesystem::path m_folder;
    std::filesystem::path m_store;
    std::uint64_t m_sizeBound;
    std::uint64_t m_keptBound;
    std::uint64_t m_keptBytes = 0;
    std::uint64_t m_keptCount = 0;
    AppendedFile m_changes;
    std::string m_line; // the line being recorded, its room kept from change to change
    BackgroundSync m_sync;
    bool m_recorded = false;
};

/// The runs kept in a folder (one folder per run, numbered in the order they started).
class JournalStore
{
public:
    /// folder: where the runs are kept, made when the first run starts; sizeBound: how many bytes
    /// they take at most (less where a tenth of the free space is less).
    explicit JournalStore(std::filesystem::path folder, std::uint64_t sizeBound = kJournalSizeBound)
        : m_folder(std::move(folder)), m_sizeBound(sizeBound)
    {}
    JournalStore(const JournalStore&) = delete;
    JournalStore& operator=(const JournalStore&) = delete;

    /// The folder where the runs are kept.
    const std::filesystem::path& Folder() const { return m_folder; }

    /// Starts the journal of a new run described by one line of text, once the run before it is
    /// finished; nothing when the journal cannot be written.
    std::unique_ptr<RunRecorder> StartRun(std::string_view description);

    /// Ends the journal of a run that made its last change, on a thread of its own: its last sync
    /// and the removal of older runs may wait for the disk, and the run's caller (the window)
    /// must not. Every later use of the store, its destruction included, waits for it.
    void FinishRun(std::unique_ptr<RunRecorder> run);

    /// Returns once the run given to FinishRun last is finished, so that the process may end.
    void WaitForFinishedRun();

    /// The folders of the kept runs, oldest first.
    std::vector<std::filesystem::path> Runs();

    /// The folder of the newest run not yet undone; nothing when every kept run is undone.
    std::optional<std::filesystem::path> LastRunNotUndone();

private:
    std::filesystem::path m_folder;
    std::uint64_t m_sizeBound;
    std::jthread m_finishing; // the run being finished, if any
};

/// The file of a run's folder that holds its changes, one line each.
inline constexpr std::string_view kChangesFileName = "changes";

/// The file of a run's folder that describes it.
inline constexpr std::string_view kRunFileName = "run";

/// The file whose presence in a run's folder says that the run has been undone.
inline constexpr std::string_view kUndoneFileName = "undone";

} // namespace velmora
