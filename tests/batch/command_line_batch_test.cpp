// The command line through the real program, as a user runs it: no display, its own home.
#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include "batch/batch_folder.h"
#include "batch/program_run.h"
#include "platform/file_stamp.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Each test gets two fresh BatchFolders: home, passed as the program's home when it starts and
// finishes, and folder, the files the runs work on.
class CommandLineTest : public ::testing::Test
{
protected:
    // Runs the program with the words, its home, state and trash in the test's own folder and no
    // display at all.
    // asUser: as an ordinary user (uid 65534), whom permission bits stop.
    Ran Velmora(const std::vector<std::string>& words, bool asUser = false) const
    {
        // setpriv drops the user and group IDs and every supplementary group; "--" ends its own
        // options so the program's words are never taken for them.
        std::vector<std::string> command;
        if (asUser)
            command = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        command.push_back(VELMORA_PROGRAM);
        command.insert(command.end(), words.begin(), words.end());
        return FinishedProgram(StartProgram(command, home), home);
    }

    using Snapshot = std::map<std::string, std::tuple<bool, std::string, std::int64_t>>;

    // Maps each entry under folder, by its path relative to folder, to whether it is a directory,
    // its content and its modification stamp; directories count only by presence. Two snapshots
    // therefore differ when any file is added, removed, rewritten or re-stamped.
    Snapshot SnapshotOf() const
    {
        Snapshot snapshot;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.Path())) {
            const std::string name = fs::relative(entry.path(), folder.Path()).native();
            snapshot[name] = entry.is_directory()
                                 ? std::make_tuple(true, std::string(), std::int64_t{0})
                                 : std::make_tuple(false, folder.Read(name), StampOfFile(entry.path())->modified);
        }
        return snapshot;
    }

    BatchFolder home;
    BatchFolder folder;
};

TEST_F(CommandLineTest, TheDryRunPrintsWhatTheRunDoesAndUndoRestoresEveryMode)
{
    // A space, a percent sign, a leading dash, bytes that are no UTF-8, Chinese and no extension
    // each test how names are passed and printed.
    for (const char* name : {"a b.txt", "50%.txt", "-dash.txt", "\xff\xfe.txt", "2.txt", "汇总.txt", "noext"})
        folder.Put(name, std::string("old text of ") + name);
    folder.Put("notes.md", "old md");
    folder.Put("doc.txt", "k1 one\r\nk2 two\r\nk1 three\r\n");
    folder.Put("k1.TXT", "was here\r\n");
    folder.Put("locked.txt", "old but read-only");
    // The read-only file and the set stamps mean undo must bring back permissions-bound content
    // and exact modification times for the snapshots to match.
    fs::permissions(folder / "locked.txt", fs::perms::owner_read);
    folder.SetStamps("a b.txt", 1'000'000'000, 1'100'000'000);

    const std::string path = folder.Path().native();
    // run[1] is the mode number, which names each pass in failure messages.
    const std::vector<std::vector<std::string>> runs = {
        {"--mode", "0", "--folder", path, "--type", "txt", "--third", "n "},
        {"--mode", "1", "--folder", path, "--type", "txt", "--third", "md"},
        {"--mode", "2", "--folder", path, "--type", "txt", "--third", "3", "--fourth", "made"},
        {"--mode", "3", "--folder", path, "--type", "txt"},
        {"--mode", "4", "--folder", path, "--type", "txt", "--fourth", "head"},
        {"--mode", "5", "--folder", path + "/doc.txt"},
        {"--mode", "6", "--folder", path},
        {"--mode", "7", "--folder", path, "--type", "", "--third", "2020-01-02 03:04:05"},
        {"--mode", "8", "--folder", path, "--type", "txt", "--third", "old", "--fourth", "new"},
    };
    for (const std::vector<std::string>& run : runs) {
        SCOPED_TRACE(run[1]);
        std::vector<std::string> words = {"batch"};
        words.insert(words.end(), run.begin(), run.end());
        const Snapshot before = SnapshotOf();

        std::vector<std::string> dryWords = words;
        dryWords.push_back("--dry-run");
        const Ran plan = Velmora(dryWords);
        EXPECT_EQ(plan.status, 0) << plan.err;
        EXPECT_EQ(SnapshotOf(), before);

        const Ran real = Velmora(words);
        EXPECT_EQ(real.status, 0) << real.err;
        // Searching back from the second-to-last byte finds the newline before the summary line,
        // so both outputs are cut to their per-change lines: for "rewritten a.txt\n2 changes\n" it
        // finds 15 and keeps "rewritten a.txt". Output of one line alone gives npos.
        const std::size_t planEnd = plan.out.rfind('\n', plan.out.size() - 2);
        const std::size_t realEnd = real.out.rfind('\n', real.out.size() - 2);
        ASSERT_NE(realEnd, std::string::npos) << real.out; // every run here changes something
        EXPECT_EQ(plan.out.substr(0, planEnd), real.out.substr(0, realEnd));
        EXPECT_NE(SnapshotOf(), before);

        // Undo with no argument takes the latest run; ", left 0" says it restored every change.
        const Ran undo = Velmora({"undo"});
        EXPECT_EQ(undo.status, 0) << undo.out;
        EXPECT_TRUE(undo.out.ends_with(", left 0\n")) << undo.out;
        EXPECT_EQ(SnapshotOf(), before);
    }
    // After all nine runs are undone nothing remains to undo, yet the list still prints nine
    // lines, as many as runs made above.
    EXPECT_EQ(Velmora({"undo"}).out, "nothing to undo\n");
    const Ran list = Velmora({"undo", "--list"});
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 9) << list.out;
}

// A folder the user may not change: the user's own files in it can be neither renamed, moved
// nor deleted, and the plan must say so as the run does.
TEST_F(CommandLineTest, TheDryRunRefusesWhatTheFolderRefusesAsTheRunDoes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to set up a folder owned by someone else";
    constexpr uid_t kUser = 65534;
    // The files belong to the user but sit in a folder only root may write, so the user can
    // neither rename, move nor delete them.
    for (const char* name : {"a.txt", "b.txt"}) {
        folder.Put(name, "mine");
        ASSERT_EQ(::chown((folder / name).c_str(), kUser, kUser), 0);
    }
    fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    // Home and everything in it are handed to the user so the program can keep its state there;
    // lchown changes links themselves rather than what they point to.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home.Path()))
        ASSERT_EQ(::lchown(entry.path().c_str(), kUser, kUser), 0);
    ASSERT_EQ(::chown(home.Path().c_str(), kUser, kUser), 0);

    const std::string path = folder.Path().native();
    const std::vector<std::vector<std::string>> runs = {
        {"batch", "--mode", "0", "--folder", path, "--type", "txt", "--third", "n"},
        {"batch", "--mode", "1", "--folder", path, "--type", "txt", "--third", "md"},
        {"batch", "--mode", "3", "--folder", path, "--type", "txt"},
        {"batch", "--mode", "6", "--folder", path},
    };
    const Snapshot before = SnapshotOf();
    // words is a copy, so adding --dry-run leaves the table unchanged; the real run comes first,
    // then the plan.
    for (std::vector<std::string> words : runs) {
        SCOPED_TRACE(words[2]);
        const Ran real = Velmora(words, true);
        words.push_back("--dry-run");
        const Ran plan = Velmora(words, true);
        EXPECT_EQ(real.out, "0 changes\n") << real.err;
        EXPECT_EQ(plan.out, "0 changes planned, nothing changed\n") << plan.err;
    }
    EXPECT_EQ(SnapshotOf(), before);
}

// Both files are rewritten, in an order the program chooses, so both orders are accepted. b.txt is
// then edited, so undo restores only a.txt, exits with 1 and reports one file left.
TEST_F(CommandLineTest, PrintsOneLinePerChangeAndCountsWhatUndoLeaves)
{
    folder.Put("a.txt", "old");
    folder.Put("b.txt", "old");
    const Ran run = Velmora({"batch", "--mode", "8", "--folder", folder.Path().native(), "--type", "txt", "--third",
                             "old", "--fourth", "new"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out == "rewritten a.txt\nrewritten b.txt\n2 changes\n" ||
                run.out == "rewritten b.txt\nrewritten a.txt\n2 changes\n")
        << run.out;
    folder.Put("b.txt", "edited since");
    const Ran undo = Velmora({"undo"});
    EXPECT_EQ(undo.status, 1);
    EXPECT_EQ(undo.out, "undone 1, left 1\n");
    EXPECT_EQ(folder.Read("a.txt"), "old");
    EXPECT_EQ(folder.Read("b.txt"), "edited since");
}

// Each bad command must exit with 2, print exactly one line to standard error and nothing to
// standard output; words.back() names the failing case.
TEST_F(CommandLineTest, UnusableArgumentsAreRefusedInOneLine)
{
    const std::string path = folder.Path().native();
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"batch", "--mode", "9", "--folder", path},
             {"batch", "--mode", "x", "--folder", path},
             {"batch", "--folder", path},
             {"batch", "--mode", "0"},
             {"batch", "--mode", "0", "--folder"},
             {"batch", "--mode", "0", "--folder", path, "--colour", "red"},
             {"undo", "--all"},
             {"frobnicate"},
         }) {
        const Ran ran = Velmora(words);
        EXPECT_EQ(ran.status, 2) << words.back();
        EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
        EXPECT_TRUE(ran.out.empty());
    }
    const Ran help = Velmora({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("velmora batch --mode N --folder PATH"), std::string::npos);
    EXPECT_NE(help.out.find("velmora undo --list"), std::string::npos);
}

} // namespace
} // namespace velmora
