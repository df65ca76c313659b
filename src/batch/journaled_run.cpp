/*
 * Runs a batch through wrappers that report each change that succeeds to one journal sink.
 * RunJournaledBatch asks the store for a run recorder, joins it with the watcher in a
 * WatchedJournal, runs the batch, then hands the recorder back to the store. PlanBatch runs the
 * same batch code against a plan overlay with no recorder, so only the watcher hears the changes.
 */
#include "batch/journaled_run.h"

#include <string>

#include "batch/journaling_folder_files.h"
#include "batch/planned_files.h"

namespace velmora {

namespace {

// Tells the watcher of each change and keeps the journal, where there is one.
class WatchedJournal final : public JournalSink
{
public:
    WatchedJournal(JournalSink* journal, const ChangeWatcher& watch) : m_journal(journal), m_watch(watch) {}

    void Record(const JournalChange& change) override
    {
        if (m_journal != nullptr)
            m_journal->Record(change);
        if (m_watch)
            m_watch(change);
    }

    // With no recorder (a plan, or a run whose journal could not start) the wrappers read no
    // stamps and ask for no place to keep previous content.
    bool KeepsForUndo() const override { return m_journal != nullptr; }

    std::optional<KeptPlace> PlaceForPreviousContent(std::uint64_t size) override
    {
        return m_journal != nullptr ? m_journal->PlaceForPreviousContent(size) : std::nullopt;
    }

    void GiveBack(const KeptPlace& place) override
    {
        if (m_journal != nullptr)
            m_journal->GiveBack(place);
    }

private:
    JournalSink* m_journal;
    // A reference: the watcher must outlive this sink, as it does in both callers.
    const ChangeWatcher& m_watch;
};

void RunReported(const BatchInputs& inputs, BatchTools& tools, JournalSink& sink)
{
    JournalingFileSystem journalingFiles(tools.files, sink);
    JournalingFolderFiles journalingFolderFiles(tools.folderFiles, tools.files, sink);
    BatchTools journaled{journalingFiles, journalingFolderFiles, tools.progress};
    RunBatch(inputs, journaled);
}

} // namespace

bool RunJournaledBatch(const BatchInputs& inputs, BatchTools& tools, JournalStore& store, const ChangeWatcher& watch)
{
    // For example, mode 2 on folder D gives "mode 2 D".
    const std::string description = "mode " + std::to_string(static_cast<int>(inputs.mode)) + " " + inputs.folder;
    std::unique_ptr<RunRecorder> recorder = store.StartRun(description);
    const bool journaled = recorder != nullptr;
    WatchedJournal sink(recorder.get(), watch);
    RunReported(inputs, tools, sink);
    // Called even when the recorder is null, and only after RunReported has returned, so no
    // wrapper still records into it once the store takes it.
    store.FinishRun(std::move(recorder));
    return journaled;
}

void PlanBatch(const BatchInputs& inputs, BatchTools& tools, const ChangeWatcher& watch)
{
    PlanOverlay overlay;
    PlannedFileSystem plannedFiles(tools.files, overlay);
    PlannedFolderFiles plannedFolderFiles(tools.folderFiles, plannedFiles, overlay);
    BatchTools planned{plannedFiles, plannedFolderFiles, tools.progress};
    WatchedJournal sink(nullptr, watch);
    RunReported(inputs, planned, sink);
}

} // namespace velmora
