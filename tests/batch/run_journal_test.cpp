#include "batch/run_journal.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "batch/batch_folder.h"
#include "batch/journal_store.h"
#include "batch/journaled_run.h"
#include "batch/run_undo.h"
#include "platform/folders.h"
#include "platform/linux/linux_file_system.h"
#include "platform/linux/linux_folder_files.h"
#include "scratch_trash.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(RunJournalLine, ReadsBackEveryChangeWhateverItsNames)
{
    const FileStamp stamp{12, 1'700'000'000'123'456'789, -5, 2049, 77};
    const FileStamp newTimes{12, 1'258'269'315'000'000'000, -1, 2049, 77};
    const FileStamp otherFile{12, 1, 2, 2049, 78};
    const std::vector<JournalChange> changes = {
        {ChangeKind::Renamed, "/d/a b.txt", "/d/1.txt", std::nullopt, stamp},
        {ChangeKind::Created, "/d/tab\there%41.txt", "", std::nullopt, stamp},
        {ChangeKind::Rewritten, "/d/line\nend\r.txt", "kept/1", stamp, otherFile},
        {ChangeKind::TimesChanged, "/d/\xff\xfe not utf-8", "", stamp, std::nullopt},
        {ChangeKind::TimesChanged, "/d/=a", "", stamp, newTimes},
        {ChangeKind::Rewritten, "/d/a", "", stamp, stamp},
        {ChangeKind::Deleted, "/d/汇总.txt", "", stamp, std::nullopt},
    };
    std::string line; // kept from change to change, as the recorder keeps it
    for (const JournalChange& change : changes) {
        WriteJournalLine(change, line);
        ASSERT_EQ(line.find('\n'), line.size() - 1) << change.path;
        EXPECT_EQ(ParseJournalLine(std::string_view(line).substr(0, line.size() - 1)), change) << change.path;
    }
}

// Numbers are written digit pair by digit pair, eight digits at a time: the edges of each piece.
TEST(RunJournalLine, WritesEveryNumberInPlainDecimal)
{
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
    const std::vector<FileStamp> stamps = {
        {0, 0, -1, 9, 10},
        {99'999'999, 100'000'000, -100'000'000, 100'000'001, 1'000'000'000},
        {9'999'999'999'999'999, 10'000'000'000'000'000, kLeast, kMost, 1'700'000'000'000'000'007},
        {kMost, std::numeric_limits<std::int64_t>::max(), kLeast + 1, 10'000'000'000'000'000'000u, 80'000'000},
    };
    std::string line;
    for (const FileStamp& stamp : stamps) {
        WriteJournalLine({ChangeKind::TimesChanged, "/d/a", "", stamp, std::nullopt}, line);
        std::string expected = "times\t/d/a\t\t";
        for (const std::string& number :
             {std::to_string(stamp.size), std::to_string(stamp.modified), std::to_string(stamp.accessed),
              std::to_string(stamp.volume), std::to_string(stamp.identity)})
            expected += number + ",";
        expected.back() = '\t';
        EXPECT_EQ(line, expected + "-\n");
        const std::optional<JournalChange> read = ParseJournalLine(std::string_view(line).substr(0, line.size() - 1));
        ASSERT_TRUE(read) << line;
        EXPECT_EQ(read->before, stamp);
    }
}

// A run setting times writes a line for each of thousands of files: where the change left the file
// as it was but for its times, the stamp after it holds only them.
TEST(RunJournalLine, KeepsOnlyTheTimesAfterAChangeOfTimes)
{
    const FileStamp before{12, 30, 40, 2049, 77};
    const std::vector<std::pair<FileStamp, std::string>> cases = {
        {{12, 50, -60, 2049, 77}, "=50,-60"},
        {{13, 50, 60, 2049, 77}, "13,50,60,2049,77"},
        {{12, 50, 60, 2050, 77}, "12,50,60,2050,77"},
        {{12, 50, 60, 2049, 78}, "12,50,60,2049,78"},
    };
    std::string line;
    for (const auto& [after, written] : cases) {
        WriteJournalLine({ChangeKind::TimesChanged, "/d/a", "", before, after}, line);
        EXPECT_EQ(line, "times\t/d/a\t\t12,30,40,2049,77\t" + written + "\n");
    }
}

TEST(RunJournalLine, RefusesDamagedLines)
{
    std::string whole;
    WriteJournalLine({ChangeKind::Renamed, "/d/a", "/d/b", std::nullopt, FileStamp{1, 2, 3, 4, 5}}, whole);
    for (const std::string& line :
         {whole.substr(0, whole.size() / 2), std::string("moved\t/a\t/b\t-\t-"), std::string("renamed\t/a%4\t/b\t-\t-"),
          std::string("renamed\t/a\t/b\t1,2\t-"), std::string("renamed\t\t/b\t-\t-"),
          std::string("times\t/a\t\t-\t=1,2"), std::string("times\t/a\t\t1,2,3,4,5\t=1"),
          std::string("times\t/a\t\t1,2,3,4,5\t=1,2,x"), std::string()}) {
        EXPECT_FALSE(ParseJournalLine(line)) << line;
    }
}

TEST(JournalBounds, DropsOldestRunsBeyondTheCountOrTheSize)
{
    EXPECT_EQ(JournalBound(kJournalSizeBound, std::uint64_t{1} << 50), kJournalSizeBound);
    EXPECT_EQ(JournalBound(kJournalSizeBound, 100), 10u); // a tenth of the free space
    struct Case
    {
        std::vector<std::uint64_t> sizes;
        std::uint64_t bound;
        std::size_t dropped;
    };
    const std::vector<Case> cases = {
        {std::vector<std::uint64_t>(20, 1), kJournalSizeBound, 0},
        {std::vector<std::uint64_t>(23, 1), kJournalSizeBound, 3},
        {{kJournalSizeBound / 2, kJournalSizeBound / 2, 1}, kJournalSizeBound, 1},
        {{5, 5, 5}, 10, 1},
        {{5, 5, 50}, 10, 2}, // the newest run stays, however large
        {{}, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunsToDrop(c.sizes, c.bound), c.dropped) << c.sizes.size() << " " << c.bound;
}

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<JournalChange> ChangesOf(const fs::path& run)
{
    std::vector<JournalChange> changes;
    std::ifstream in(run / kChangesFileName, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        std::optional<JournalChange> change = ParseJournalLine(line);
        EXPECT_TRUE(change) << line;
        if (change)
            changes.push_back(*change);
    }
    return changes;
}

class NoProgress final : public BatchProgress
{
public:
    void PumpMessages() override {}
    void Progress(int, int) override {}
};

class JournaledRunTest : public ::testing::Test
{
protected:
    // Runs a mode over the folder with the real file operations, journaled in the test's own store.
    std::vector<JournalChange> Run(BatchMode mode, const std::string& type, const std::string& third,
                                   const std::string& fourth = {})
    {
        NoProgress progress;
        BatchTools tools{files, folderFiles, progress};
        const std::vector<fs::path> before = store.Runs();
        EXPECT_TRUE(RunJournaledBatch({mode, folder.Path().native(), type, third, fourth}, tools, store));
        const std::vector<fs::path> after = store.Runs();
        // A run that changed nothing leaves no run behind.
        const bool kept = !after.empty() && (before.empty() || after.back() != before.back());
        return kept ? ChangesOf(after.back()) : std::vector<JournalChange>();
    }

    fs::path Kept(const JournalChange& change) { return store.Runs().back() / change.other; }

    ScratchTrash trash;
    BatchFolder folder;
    BatchFolder state;
    LinuxFileSystem files;
    LinuxFolderFiles folderFiles;
    JournalStore store{state.Path() / "journal"};
};

TEST_F(JournaledRunTest, RecordsRenamesAndMovesWithTheirNewPaths)
{
    folder.Put("a b.txt", "x");
    const std::vector<JournalChange> renamed = Run(BatchMode::RenameNumbered, "txt", "n");
    ASSERT_EQ(renamed.size(), 1u);
    EXPECT_EQ(renamed[0].kind, ChangeKind::Renamed);
    EXPECT_EQ(renamed[0].path, (folder / "a b.txt").native());
    EXPECT_EQ(renamed[0].other, (folder / "n1.txt").native());
    EXPECT_EQ(renamed[0].after, StampOfFile(folder / "n1.txt"));

    const std::vector<JournalChange> moved = Run(BatchMode::SortByExtension, "", "");
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0].kind, ChangeKind::FolderMade);
    EXPECT_EQ(moved[0].path, (folder / ".txt").native());
    EXPECT_EQ(moved[1].other, (folder / ".txt" / "n1.txt").native());
}

TEST_F(JournaledRunTest, KeepsThePreviousContentOfEachRewrittenFile)
{
    folder.Put("a.txt", "old text");
    folder.Put("b.txt", "nothing to find");
    const std::optional<FileStamp> before = StampOfFile(folder / "a.txt");
    const std::vector<JournalChange> changes = Run(BatchMode::ReplaceContent, "txt", "old", "new");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, ChangeKind::Rewritten);
    // Stamped as it is written: its access time may be the one the run's own reading gave it.
    ASSERT_TRUE(changes[0].before);
    EXPECT_EQ(changes[0].before->size, before->size);
    EXPECT_EQ(changes[0].before->modified, before->modified);
    EXPECT_EQ(changes[0].before->identity, before->identity);
    EXPECT_EQ(changes[0].after, StampOfFile(folder / "a.txt"));
    EXPECT_EQ(ReadAll(Kept(changes[0])), "old text");
    EXPECT_EQ(folder.Read("a.txt"), "new text");
}

std::uint64_t InodeOf(const fs::path& file)
{
    struct stat info
    {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The old file itself is kept where a new file takes its name; a file with a second link is
// rewritten in place and its content copied. Undo brings back both.
TEST_F(JournaledRunTest, KeepsTheOldFileByALinkOrACopyAndUndoRestoresFromEither)
{
    folder.Put("own.txt", "old own");
    folder.Put("linked.txt", "old linked");
    fs::create_hard_link(folder / "linked.txt", folder / "second link.md");
    const std::uint64_t ownInode = InodeOf(folder / "own.txt");
    const std::uint64_t linkedInode = InodeOf(folder / "linked.txt");
    const std::vector<JournalChange> changes = Run(BatchMode::ReplaceContent, "txt", "old", "new");
    ASSERT_EQ(changes.size(), 2u);
    for (const JournalChange& change : changes) {
        const bool own = fs::path(change.path).filename() == "own.txt";
        SCOPED_TRACE(change.path);
        EXPECT_EQ(ReadAll(Kept(change)), own ? "old own" : "old linked");
        EXPECT_EQ(InodeOf(Kept(change)) == (own ? ownInode : linkedInode), own);
    }
    EXPECT_EQ(folder.Read("second link.md"), "new linked");

    EXPECT_EQ(UndoLastRun(store, files), (UndoCounts{2, 0}));
    EXPECT_EQ(folder.Read("own.txt"), "old own");
    EXPECT_EQ(folder.Read("linked.txt"), "old linked");
    EXPECT_EQ(folder.Read("second link.md"), "old linked");
    EXPECT_EQ(InodeOf(folder / "second link.md"), linkedInode);
}

TEST_F(JournaledRunTest, TellsCreatedFilesFromRewrittenOnes)
{
    folder.Put("2.dat", "was here");
    const std::vector<JournalChange> generated = Run(BatchMode::Generate, "dat", "2", "made");
    ASSERT_EQ(generated.size(), 2u);
    EXPECT_EQ(generated[0].kind, ChangeKind::Created);
    EXPECT_EQ(generated[0].path, (folder / "1.dat").native());
    EXPECT_EQ(generated[1].kind, ChangeKind::Rewritten);
    EXPECT_EQ(ReadAll(Kept(generated[1])), "was here");

    // The summary is written piece by piece: it is recorded once it takes its name.
    const std::vector<JournalChange> merged = Run(BatchMode::Merge, "dat", "");
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].kind, ChangeKind::Created);
    EXPECT_EQ(merged[0].path, (folder / "汇总.dat").native());

    // Merging again replaces it: the old summary itself is kept.
    const std::string summary = folder.Read("汇总.dat");
    const std::uint64_t summaryInode = InodeOf(folder / "汇总.dat");
    const std::vector<JournalChange> again = Run(BatchMode::Merge, "dat", "");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].kind, ChangeKind::Rewritten);
    EXPECT_EQ(ReadAll(Kept(again[0])), summary);
    EXPECT_EQ(InodeOf(Kept(again[0])), summaryInode);
}

TEST_F(JournaledRunTest, RecordsPreviousTimesAndDeletions)
{
    folder.Put("a.txt", "x");
    folder.SetStamps("a.txt", 1'000'000'000, 1'100'000'000);
    const std::optional<FileStamp> before = StampOfFile(folder / "a.txt");
    const std::vector<JournalChange> timed = Run(BatchMode::FileTimes, "", "2020-01-02 03:04:05");
    ASSERT_EQ(timed.size(), 1u);
    EXPECT_EQ(timed[0].kind, ChangeKind::TimesChanged);
    EXPECT_EQ(timed[0].before, before);

    const std::vector<JournalChange> deleted = Run(BatchMode::Delete, "txt", "");
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].kind, ChangeKind::Deleted);
    EXPECT_EQ(deleted[0].other, (trash.Files() / "a.txt").native());
}

// Undo takes a deleted file back only while it is as the run left it in the trash; a link is
// judged by what it leads to from there.
TEST_F(JournaledRunTest, ADeletedFileIsStampedAsItLiesInTheTrash)
{
    folder.Put("plain.txt", "x");
    folder.Put("target", "led to");
    fs::create_symlink(folder / "target", folder / "absolute.txt");
    fs::create_symlink("target", folder / "relative.txt"); // leads nowhere from the trash
    const std::vector<JournalChange> deleted = Run(BatchMode::Delete, "txt", "");
    ASSERT_EQ(deleted.size(), 3u);
    for (const JournalChange& change : deleted) {
        EXPECT_EQ(change.after, StampOfFile(change.other)) << change.other;
        EXPECT_EQ(change.after.has_value(), fs::path(change.path).filename() != "relative.txt") << change.other;
    }
}

// The stamp after new times is read from the first file of a volume and worked out for the rest:
// undo checks each file against it, so it must be what each file shows.
TEST_F(JournaledRunTest, TheStampAfterNewTimesIsWhatEachFileShows)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        folder.Put(name, name);
    folder.SetStamps("b.txt", 1'000'000'000, 1'100'000'000);
    struct Times
    {
        const char* modification;
        const char* access;
    };
    for (const Times times : {Times{"2020-01-02 03:04:05", ""}, Times{"", "2019-01-01 00:00:00"},
                              Times{"2021-05-06 07:08:09", "2018-01-01 00:00:01"}}) {
        SCOPED_TRACE(std::string(times.modification) + " / " + times.access);
        const std::vector<JournalChange> timed = Run(BatchMode::FileTimes, "", times.modification, times.access);
        ASSERT_EQ(timed.size(), 3u);
        for (const JournalChange& change : timed)
            EXPECT_EQ(change.after, StampOfFile(change.path)) << change.path;
    }
}

TEST_F(JournaledRunTest, DeletedFilesGoToTheTrashWithWhatRestoresThem)
{
    const std::string awkward = "50% \xff.txt";
    folder.Put(awkward, "first");
    folder.Put("read-only.txt", "kept");
    fs::permissions(folder / "read-only.txt", fs::perms::owner_read);
    Run(BatchMode::Delete, "txt", "");
    folder.Put(awkward, "second");
    Run(BatchMode::Delete, "txt", "");

    EXPECT_EQ(folder.Read("read-only.txt"), "kept"); // deletion refuses it, and so does the trash
    EXPECT_EQ(ReadAll(trash.Files() / awkward), "first");
    EXPECT_EQ(ReadAll(trash.Files() / (awkward + ".2")), "second");
    const std::string info = ReadAll(trash.Info() / (awkward + ".2.trashinfo"));
    const std::string encodedFolder = folder.Path().native(); // plain letters, digits, '/', '-'
    EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=" + encodedFolder + "/50%25%20%FF.txt\nDeletionDate=")) << info;
    EXPECT_FALSE(fs::exists(trash.Files() / "read-only.txt"));
    // Files from private folders go into it: nobody else may look into the trash.
    for (const fs::path& made : {trash.Files().parent_path(), trash.Files(), trash.Info()})
        EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
}

TEST_F(JournaledRunTest, ChangesThatFailAreNotRecordedAndKeepNothing)
{
    folder.Put("a.txt", "old");
    fs::create_directory(folder / "n1.txt"); // the new name is taken
    EXPECT_TRUE(Run(BatchMode::RenameNumbered, "txt", "n").empty());
    fs::permissions(folder / "a.txt", fs::perms::owner_read); // read-only: never rewritten
    EXPECT_TRUE(Run(BatchMode::ReplaceContent, "txt", "old", "new").empty());
    // Runs that changed nothing are not kept: they would use up undo steps and places.
    EXPECT_TRUE(store.Runs().empty());
}

// A file in the trash without its info file (left by another program) keeps its name: the
// deleted file goes in under the next one and can be restored.
TEST_F(JournaledRunTest, AFileAlreadyInTheTrashUnderTheNameIsNeverReplaced)
{
    fs::create_directories(trash.Files());
    std::ofstream(trash.Files() / "a.txt") << "orphan";
    folder.Put("a.txt", "mine");
    const std::vector<JournalChange> deleted = Run(BatchMode::Delete, "txt", "");
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].other, (trash.Files() / "a.txt.2").native());
    EXPECT_EQ(ReadAll(trash.Files() / "a.txt"), "orphan");
    EXPECT_EQ(ReadAll(trash.Files() / "a.txt.2"), "mine");
    EXPECT_FALSE(fs::exists(trash.Info() / "a.txt.trashinfo"));
}

TEST_F(JournaledRunTest, KeepsTheLastRunsOnly)
{
    folder.Put("a.txt", "old");
    for (int run = 0; run < 25; ++run)
        Run(BatchMode::ReplaceContent, "txt", run % 2 == 0 ? "old" : "new", run % 2 == 0 ? "new" : "old");
    const std::vector<fs::path> runs = store.Runs();
    ASSERT_EQ(runs.size(), kJournalRuns);
    EXPECT_EQ(runs.front().filename(), "0000000006");
    EXPECT_EQ(runs.back().filename(), "0000000025");
    EXPECT_EQ(ChangesOf(runs.back()).size(), 1u);
}

// The bound holds while a run goes on: a previous content that would pass it is not kept, and its
// change is left by undo.
TEST_F(JournaledRunTest, ARunKeepsPreviousContentsOnlyWithinTheBound)
{
    JournalStore small(state.Path() / "small", 25);
    for (const std::string name : {"a.txt", "b.txt", "c.txt"})
        folder.Put(name, "old 567890"); // 10 bytes each: two fit
    NoProgress progress;
    BatchTools tools{files, folderFiles, progress};
    ASSERT_TRUE(
        RunJournaledBatch({BatchMode::ReplaceContent, folder.Path().native(), "txt", "old", "new"}, tools, small));
    const std::vector<JournalChange> changes = ChangesOf(small.Runs().back());
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(std::count_if(changes.begin(), changes.end(), [](const JournalChange& c) { return c.other.empty(); }), 1);
    EXPECT_EQ(UndoLastRun(small, files), (UndoCounts{2, 1}));
}

TEST(StateFolder, FollowsTheUsersStateHome)
{
    const char* saved = std::getenv("XDG_STATE_HOME");
    const std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    ::setenv("XDG_STATE_HOME", "/scratch/state", 1);
    EXPECT_EQ(StateFolder(), fs::path("/scratch/state/velmora"));
    ::setenv("XDG_STATE_HOME", "relative", 1); // not absolute: ignored
    ::setenv("HOME", "/scratch/home", 1);
    EXPECT_EQ(StateFolder(), fs::path("/scratch/home/.local/state/velmora"));
    if (saved != nullptr)
        ::setenv("XDG_STATE_HOME", saved, 1);
    else
        ::unsetenv("XDG_STATE_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
} // namespace velmora
