/*
 * Checks that undoing a journaled batch run puts a folder back exactly as it was, for every batch
 * mode. Each test fills a scratch folder with awkwardly named files and runs a batch through
 * RunJournaledBatch, with the journal kept in a separate state folder. It then calls UndoLastRun
 * and compares whole-folder snapshots of names, bytes and modification times. Further cases cover
 * files changed after the run, stacked runs undone one at a time, and a run killed part-way in a
 * forked child.
 */
#include "batch/run_undo.h"

#include <fstream>
#include <map>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

#include <gtest/gtest.h>

#include "batch/batch_folder.h"
#include "batch/journaled_run.h"
#include "platform/linux/linux_file_system.h"
#include "platform/linux/linux_folder_files.h"
#include "scratch_trash.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// What undo must bring back: every name under the folder, each file's bytes and modification time.
using Snapshot = std::map<std::string, std::tuple<bool, std::string, std::int64_t>>;

Snapshot SnapshotOf(const BatchFolder& folder)
{
    Snapshot snapshot;
    // Walks the tree recursively and keys each entry by its native path relative to the folder, so
    // names with bytes that are not UTF-8 compare as they are; directories get an empty body and
    // zero time, so only their presence counts.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.Path())) {
        const std::string name = fs::relative(entry.path(), folder.Path()).native();
        if (entry.is_directory())
            snapshot[name] = {true, {}, 0};
        else
            snapshot[name] = {false, folder.Read(name), StampOfFile(entry.path())->modified};
    }
    return snapshot;
}

class NoProgress final : public BatchProgress
{
public:
    void PumpMessages() override {}
    void Progress(int, int) override {}
};

// Dies without a word after a number of items, as a run killed half-way does.
class DyingProgress final : public BatchProgress
{
public:
    explicit DyingProgress(int items) : m_items(items) {}
    void PumpMessages() override {}
    void Progress(int, int) override
    {
        // The count reaches zero on the items-th call; _exit skips destructors and exit handlers,
        // so the run stops with nothing tidied up.
        if (--m_items == 0)
            ::_exit(0);
    }

private:
    int m_items;
};

class RunUndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Awkward names: spaces, an escape character, a tab, bytes that are not UTF-8, a name the
        // numbering will want, and the summary's own name.
        for (const char* name : {"a b.txt", "50%.txt", "tab\tname.txt", "\xff\xfe.txt", "2.txt", "汇总.txt"})
            folder.Put(name, std::string("old text of ") + name);
        folder.Put("notes.md", "old md");
        folder.Put("doc.txt", "k1 one\r\nk2 two\r\nk1 three\r\n");
        folder.Put("k1.TXT", "was here\r\n");
        // Fixed time stamps on one file let a snapshot catch an undo that restores content but not
        // times.
        folder.SetStamps("a b.txt", 1'000'000'000, 1'100'000'000);
    }

    void Run(const BatchInputs& inputs, BatchProgress& progress)
    {
        BatchTools tools{files, folderFiles, progress};
        RunJournaledBatch(inputs, tools, store);
    }

    BatchInputs Inputs(BatchMode mode, const std::string& type, const std::string& third,
                       const std::string& fourth = {}) const
    {
        // Split works on the single file doc.txt, whose lines start with keys; every other mode
        // takes the folder itself.
        const fs::path target = mode == BatchMode::Split ? folder / "doc.txt" : folder.Path();
        return {mode, target.native(), type, third, fourth};
    }

    ScratchTrash trash;
    BatchFolder folder;
    BatchFolder state;
    LinuxFileSystem files;
    LinuxFolderFiles folderFiles;
    // The journal lives under the separate state folder, so its own files never show up in
    // snapshots of the folder being changed.
    JournalStore store{state.Path() / "journal"};
};

TEST_F(RunUndoTest, EveryModeIsUndoneByteForByte)
{
    const std::vector<BatchInputs> runs = {
        Inputs(BatchMode::RenameNumbered, "txt", ""),
        Inputs(BatchMode::NewExtension, "txt", "md"),
        Inputs(BatchMode::Generate, "txt", "3", "made"),
        Inputs(BatchMode::Delete, "txt", ""),
        Inputs(BatchMode::Merge, "txt", "", "head"),
        Inputs(BatchMode::Split, "", ""),
        Inputs(BatchMode::SortByExtension, "", ""),
        Inputs(BatchMode::FileTimes, "2001-02-03 04:05:06", "2020-01-02 03:04:05", "2019-01-01 00:00:00"),
        Inputs(BatchMode::ReplaceContent, "txt", "old", "new"),
    };
    for (const BatchInputs& inputs : runs) {
        SCOPED_TRACE(static_cast<int>(inputs.mode));
        const Snapshot before = SnapshotOf(folder);
        NoProgress progress;
        Run(inputs, progress);
        // Requiring a change first keeps the test from passing on a run that did nothing, since
        // undoing nothing would also leave the snapshot equal.
        ASSERT_NE(SnapshotOf(folder), before);
        const std::optional<UndoCounts> counts = UndoLastRun(store, files);
        ASSERT_TRUE(counts);
        EXPECT_EQ(counts->left, 0);
        EXPECT_GT(counts->undone, 0);
        EXPECT_EQ(SnapshotOf(folder), before);
    }
    EXPECT_FALSE(UndoLastRun(store, files)); // every run is undone
    EXPECT_TRUE(fs::is_empty(trash.Files()));
}

TEST_F(RunUndoTest, AFileChangedSinceTheRunOrANameTakenAgainIsLeftAndCounted)
{
    NoProgress progress;
    Run(Inputs(BatchMode::ReplaceContent, "txt", "old", "new"), progress);
    folder.Put("50%.txt", "edited by hand");
    // Five rewritten files are restored, and the one edited by hand is counted as left with its
    // edit kept.
    EXPECT_EQ(UndoLastRun(store, files), (UndoCounts{5, 1})); // six files held the text
    EXPECT_EQ(folder.Read("50%.txt"), "edited by hand");
    EXPECT_EQ(folder.Read("2.txt"), "old text of 2.txt");

    Run(Inputs(BatchMode::NewExtension, "md", "txt"), progress);
    folder.Put("notes.md", "a new file by the old name");
    // notes.md was renamed to notes.txt, and a new notes.md now holds the old name, so the rename
    // is left and counted while notes.txt keeps its original bytes.
    EXPECT_EQ(UndoLastRun(store, files), (UndoCounts{0, 1}));
    EXPECT_EQ(folder.Read("notes.txt"), "old md");
}

TEST_F(RunUndoTest, EachUndoGoesOneRunFurtherBack)
{
    const Snapshot original = SnapshotOf(folder);
    NoProgress progress;
    Run(Inputs(BatchMode::ReplaceContent, "txt", "old", "new"), progress);
    Run(Inputs(BatchMode::RenameNumbered, "txt", "n"), progress);
    // The first undo reverses only the numbering, so the old names come back with the replaced
    // text still in them.
    ASSERT_TRUE(UndoLastRun(store, files));
    EXPECT_TRUE(folder.Has("a b.txt"));
    EXPECT_EQ(folder.Read("a b.txt"), "new text of a b.txt");
    ASSERT_TRUE(UndoLastRun(store, files));
    EXPECT_EQ(SnapshotOf(folder), original);
}

TEST_F(RunUndoTest, ARunKilledHalfWayIsUndoneAsFarAsItGot)
{
    const Snapshot original = SnapshotOf(folder);
    const pid_t child = ::fork();
    if (child == 0) {
        DyingProgress dying(3);
        Run(Inputs(BatchMode::ReplaceContent, "txt", "old", "new"), dying);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit status 0 comes only from DyingProgress; a run that finished would reach _exit(1) and
    // fail here.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_NE(SnapshotOf(folder), original);
    // A line the kill cut short is not acted on.
    std::ofstream(store.Runs().back() / kChangesFileName, std::ios::app) << "renamed\t/x";

    // Three files were handled; those among them that held the text were rewritten.
    const std::optional<UndoCounts> counts = UndoLastRun(store, files);
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->left, 0);
    // The exact count depends on which of the first three files held the text, so only bounds are
    // checked.
    EXPECT_GE(counts->undone, 1);
    EXPECT_LE(counts->undone, 3);
    EXPECT_EQ(SnapshotOf(folder), original);
}

} // namespace
} // namespace velmora
