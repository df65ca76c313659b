// The console program as a user runs it from a console or a script: words given as UTF-16,
// lines read back from the file its output was redirected to.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/file_stamp.h"
#include "platform/windows/win32_handle.h"
#include "platform/windows/win32_process_starter.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

struct Ran
{
    DWORD status = 0xFFFFFFFF;
    std::string out;
    std::string err;
};

// Opens in binary so CRLF bytes reach the string unchanged; a file that does not exist yields an
// empty string, since the failed stream's iterator already equals the end iterator.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// On Windows a path converts its UTF-16 native form to UTF-8 in u8string; the char8_t bytes are
// copied into a plain std::string so they compare directly with the program's captured output.
std::string Utf8(const std::wstring& wide)
{
    const std::u8string bytes = fs::path(wide).u8string();
    return {bytes.begin(), bytes.end()};
}

// The handle is marked inheritable so the child, started with handle inheritance on, can write to
// it; CREATE_ALWAYS truncates whatever an earlier run left in the same file.
Win32Handle InheritableFile(const fs::path& path)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return Win32Handle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Each test gets its own scratch folder, and SetUp creates the working folder inside it, failing
// the test at once if it already exists.
class ConsoleProgramTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fs::create_directory(Folder())); }

    // Runs the program with the given words, its standard output and error redirected to files,
    // waits for it to end and returns its exit code and both outputs; if CreateProcessW fails,
    // status keeps 0xFFFFFFFF, which matches none of the codes the tests expect.
    Ran Velmora(const std::vector<std::wstring>& words, const NativeText& program = VELMORA_CONSOLE_PROGRAM) const
    {
        std::vector<NativeText> arguments{program};
        arguments.insert(arguments.end(), words.begin(), words.end());
        // Kept as a mutable string because CreateProcessW may write into the command-line buffer
        // it is given.
        NativeText commandLine = JoinCommandLine(arguments);
        const fs::path outFile = m_scratch.Path() / L"out.txt";
        const fs::path errFile = m_scratch.Path() / L"err.txt";
        Ran ran;
        {
            const Win32Handle out = InheritableFile(outFile);
            const Win32Handle err = InheritableFile(errFile);
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdOutput = out.Get();
            startup.hStdError = err.Get();
            PROCESS_INFORMATION started{};
            const BOOL created = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                                nullptr, &startup, &started);
            EXPECT_TRUE(created) << "CreateProcessW failed with error " << GetLastError();
            const Win32Handle process(started.hProcess);
            const Win32Handle thread(started.hThread);
            // There is no timeout: a child that never ends hangs the test.
            WaitForSingleObject(process.Get(), INFINITE);
            GetExitCodeProcess(process.Get(), &ran.status);
        }
        ran.out = ReadAll(outFile);
        ran.err = ReadAll(errFile);
        return ran;
    }

    // The folder name mixes a CJK character, a space, an ampersand and parentheses so that quoting
    // on the command line and in the program's path handling is exercised.
    fs::path Folder() const { return m_scratch.Path() / L"表 a&b (1)"; }

    void Put(const std::wstring& name, const std::string& bytes) const
    {
        std::ofstream(Folder() / name, std::ios::binary) << bytes;
    }

    // Names, contents and modification times of everything in the folder.
    using Snapshot = std::map<std::wstring, std::tuple<bool, std::string, std::int64_t>>;
    // Directories are recorded only by presence; files are recorded with content and modification
    // time, so a restore that brings back the content but not the time still counts as a
    // difference.
    Snapshot SnapshotOf() const
    {
        Snapshot snapshot;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Folder())) {
            const std::wstring name = fs::relative(entry.path(), Folder()).native();
            snapshot[name] = entry.is_directory()
                                 ? std::make_tuple(true, std::string(), std::int64_t{0})
                                 : std::make_tuple(false, ReadAll(entry.path()), StampOfFile(entry.path())->modified);
        }
        return snapshot;
    }

    ScratchFolder m_scratch{"velmora-console"};
};

// Counts newline characters, so a last line without a newline is not counted.
std::size_t Lines(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The journal lives in the Wine prefix's own local application data, beside earlier runs.
TEST_F(ConsoleProgramTest, TheDryRunPrintsWhatTheRunDoesAndUndoRestoresEveryMode)
{
    // The names cover a space, a percent sign, a leading dash, a character outside the Basic
    // Multilingual Plane (a surrogate pair), digits, CJK text and no extension.
    for (const wchar_t* name : {L"a b.txt", L"50%.txt", L"-dash.txt", L"数据😀.txt", L"2.txt", L"汇总.txt", L"noext"})
        Put(name, "old text of " + Utf8(name));
    Put(L"notes.md", "old md");
    Put(L"doc.txt", "k1 one\r\nk2 two\r\nk1 three\r\n");
    Put(L"k1.TXT", "was here\r\n");
    Put(L"photo.JPG", "jpeg");
    Put(L"locked.txt", "old but read-only");
    ASSERT_TRUE(SetFileAttributesW((Folder() / L"locked.txt").c_str(), FILE_ATTRIBUTE_READONLY));

    const std::wstring path = Folder().native();
    const std::vector<std::vector<std::wstring>> runs = {
        {L"--mode", L"0", L"--folder", path, L"--type", L"txt", L"--third", L"n "},
        {L"--mode", L"1", L"--folder", path, L"--type", L"txt", L"--third", L"md"},
        // Names that differ only in case are one name here: the file itself takes the new case.
        {L"--mode", L"1", L"--folder", path, L"--type", L"JPG", L"--third", L"jpg"},
        {L"--mode", L"2", L"--folder", path + L"\\", L"--type", L"txt", L"--third", L"3", L"--fourth", L"内容"},
        {L"--mode", L"3", L"--folder", path, L"--type", L"txt"},
        {L"--mode", L"4", L"--folder", path, L"--type", L"txt", L"--fourth", L"head"},
        {L"--mode", L"5", L"--folder", path + L"\\doc.txt"},
        {L"--mode", L"6", L"--folder", path},
        {L"--mode", L"7", L"--folder", path, L"--type", L"", L"--third", L"2020-01-02 03:04:05"},
        {L"--mode", L"8", L"--folder", path, L"--type", L"txt", L"--third", L"old", L"--fourth", L"新"},
    };
    for (const std::vector<std::wstring>& run : runs) {
        // Traces the mode number plus the --type value where a run has one, e.g. "1 JPG"; runs
        // with only four words trace just the mode.
        SCOPED_TRACE(Utf8(run[1] + (run.size() > 5 ? L" " + run[5] : L"")));
        std::vector<std::wstring> words = {L"batch"};
        words.insert(words.end(), run.begin(), run.end());
        // Undo ends each iteration, so every run starts from the same folder state.
        const Snapshot before = SnapshotOf();

        std::vector<std::wstring> dryWords = words;
        dryWords.push_back(L"--dry-run");
        const Ran plan = Velmora(dryWords);
        EXPECT_EQ(plan.status, 0u) << plan.err;
        EXPECT_EQ(SnapshotOf(), before);

        const Ran real = Velmora(words);
        EXPECT_EQ(real.status, 0u) << real.err;
        // Starting the search at size-2 steps over the final newline and finds the one before the
        // last line, so the comparison leaves out the summary line, which differs between a dry
        // run and a real one.
        const std::size_t planEnd = plan.out.rfind('\n', plan.out.size() - 2);
        const std::size_t realEnd = real.out.rfind('\n', real.out.size() - 2);
        // If the output has fewer than two lines, rfind gives npos and the whole output would be
        // compared, summary included.
        ASSERT_NE(realEnd, std::string::npos) << real.out; // every run here changes something
        EXPECT_EQ(plan.out.substr(0, planEnd), real.out.substr(0, realEnd));
        EXPECT_NE(SnapshotOf(), before);
        // The read-only mark keeps a file's content and times, and keeps it from deletion, not from renaming.
        if (run[1] == L"3" || run[1] == L"7" || run[1] == L"8") {
            EXPECT_EQ(SnapshotOf()[L"locked.txt"], before.at(L"locked.txt"));
        }

        // A bare undo reverses the latest run; the summary must report nothing left.
        const Ran undo = Velmora({L"undo"});
        EXPECT_EQ(undo.status, 0u) << undo.out;
        EXPECT_TRUE(undo.out.ends_with(", left 0\n")) << undo.out;
        EXPECT_EQ(SnapshotOf(), before);
    }
    const std::string list = Velmora({L"undo", L"--list"}).out;
    // The first line of the journal listing must end with the undone mark.
    EXPECT_TRUE(list.substr(0, list.find('\n')).ends_with("  undone")) << list;
    SetFileAttributesW((Folder() / L"locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ConsoleProgramTest, PrintsNamesInUtf8AndCountsWhatUndoLeaves)
{
    Put(L"数据😀.txt", "old");
    Put(L"b.txt", "old");
    const Ran run = Velmora({L"batch", L"--mode", L"8", L"--folder", Folder().native(), L"--type", L"txt", L"--third",
                             L"old", L"--fourth", L"new"});
    EXPECT_EQ(run.status, 0u);
    // Both orders are accepted because the test does not fix the order in which the folder's files
    // are visited.
    EXPECT_TRUE(run.out == "rewritten b.txt\nrewritten 数据😀.txt\n2 changes\n" ||
                run.out == "rewritten 数据😀.txt\nrewritten b.txt\n2 changes\n")
        << run.out;
    EXPECT_EQ(ReadAll(Folder() / L"数据😀.txt"), "new");
    // Changing b.txt after the run makes undo leave it alone: exit status 1, one undone and one
    // left.
    Put(L"b.txt", "edited since");
    const Ran undo = Velmora({L"undo"});
    EXPECT_EQ(undo.status, 1u);
    EXPECT_EQ(undo.out, "undone 1, left 1\n");
    EXPECT_EQ(ReadAll(Folder() / L"数据😀.txt"), "old");
    EXPECT_EQ(ReadAll(Folder() / L"b.txt"), "edited since");
}

TEST_F(ConsoleProgramTest, UnusableArgumentsAreRefusedInOneLine)
{
    const std::wstring path = Folder().native();
    // Cases in order: an unknown mode, no mode, --folder with no value, an unknown option with a
    // non-ASCII name, and an unknown undo flag; each must exit with 2, write exactly one line to
    // error and nothing to output.
    for (const std::vector<std::wstring>& words : std::vector<std::vector<std::wstring>>{
             {L"batch", L"--mode", L"9", L"--folder", path},
             {L"batch", L"--folder", path},
             {L"batch", L"--mode", L"0", L"--folder"},
             {L"batch", L"--mode", L"0", L"--folder", path, L"--颜色", L"红"},
             {L"undo", L"--all"},
         }) {
        const Ran ran = Velmora(words);
        EXPECT_EQ(ran.status, 2u) << Utf8(words.back());
        EXPECT_EQ(Lines(ran.err), 1u) << ran.err;
        EXPECT_TRUE(ran.out.empty());
    }
    // The error line must name the unknown option as given, in UTF-8.
    EXPECT_NE(Velmora({L"batch", L"--mode", L"0", L"--folder", path, L"--颜色", L"红"}).err.find("--颜色"),
              std::string::npos);
    const Ran help = Velmora({L"--help"});
    EXPECT_EQ(help.status, 0u);
    EXPECT_NE(help.out.find("velmora undo --list"), std::string::npos);
}

// Where no trash can take a file (here the trash's folder cannot be made), deletion takes it
// for good and says so, and undo counts it as left.
TEST_F(ConsoleProgramTest, AFileNoTrashTakesIsDeletedForGoodAndCountedByUndo)
{
    Put(L"数据.txt", "x");
    // Wine's shell takes the trash's place from the Unix environment, which a started program
    // gets from its starter's; no folder can be made in a device.
    std::wstring saved(32767, L'\0');
    // 32767 characters is the largest an environment variable can be; the call returns the length
    // without the terminator, or 0 when the variable is unset, so the resize leaves an empty
    // string in that case.
    saved.resize(GetEnvironmentVariableW(L"XDG_DATA_HOME", saved.data(), static_cast<DWORD>(saved.size())));
    ASSERT_TRUE(SetEnvironmentVariableW(L"XDG_DATA_HOME", L"/dev/null"));
    const Ran run = Velmora({L"batch", L"--mode", L"3", L"--folder", Folder().native(), L"--type", L"txt"});
    const Ran undo = Velmora({L"undo"});
    // Restored before any check; a null value removes the variable, matching the case where it was
    // unset.
    SetEnvironmentVariableW(L"XDG_DATA_HOME", saved.empty() ? nullptr : saved.c_str());

    EXPECT_EQ(run.out, "deleted 数据.txt\n1 change\n");
    EXPECT_FALSE(fs::exists(Folder() / L"数据.txt"));
    EXPECT_EQ(undo.status, 1u);
    EXPECT_EQ(undo.out, "undone 0, left 1\n");
}

// The windowed program has no console: given a command, it writes to the output it was
// redirected to, as the console program does.
TEST_F(ConsoleProgramTest, TheWindowedProgramGivenACommandWritesToItsRedirectedOutput)
{
    Put(L"数据😀.txt", "x");
    const std::vector<std::wstring> words = {L"batch",  L"--mode", L"0",       L"--folder", Folder().native(),
                                             L"--type", L"txt",    L"--third", L"新 ",      L"--dry-run"};
    const Ran windowed = Velmora(words, VELMORA_WINDOWED_COMMAND_LINE);
    EXPECT_EQ(windowed.status, 0u);
    // The third word "新 " plus the number 1 gives the new name.
    EXPECT_EQ(windowed.out, "renamed 数据😀.txt -> 新 1.txt\n1 change planned, nothing changed\n");
    EXPECT_EQ(windowed.out, Velmora(words).out);
    const Ran unusable = Velmora({L"batch", L"--mode", L"9"}, VELMORA_WINDOWED_COMMAND_LINE);
    EXPECT_EQ(unusable.status, 2u);
    EXPECT_EQ(Lines(unusable.err), 1u) << unusable.err;
}

// Without a command the window is wanted: the console program starts the windowed one beside it
// (here a stand-in that records its words) and returns.
TEST_F(ConsoleProgramTest, WithoutACommandTheWindowedProgramBesideItStarts)
{
    const fs::path beside = m_scratch.Path() / L"程序 a&b";
    fs::create_directory(beside);
    // The console program is copied under the name velmora.com into a folder whose name also needs
    // quoting.
    fs::copy_file(fs::path(VELMORA_CONSOLE_PROGRAM), beside / L"velmora.com");
    // With no velmora.exe beside it yet, the console program has nothing to start and exits with
    // 1.
    EXPECT_EQ(Velmora({}, (beside / L"velmora.com").native()).status, 1u); // nothing to start yet

    fs::copy_file(fs::path(VELMORA_WINDOW_STAND_IN), beside / L"velmora.exe");
    // One case passes no words and one passes two, the second with a space and a CJK character, to
    // check the words reach the windowed program intact.
    for (const std::vector<std::wstring>& words : {std::vector<std::wstring>{}, {L"-style", L"表 x"}}) {
        // Removes the previous case's record so the polling below waits for this case's own start.
        fs::remove(beside / L"started.txt");
        EXPECT_EQ(Velmora(words, (beside / L"velmora.com").native()).status, 0u);
        // The windowed program is not waited for.
        for (int wait = 0; wait < 600 && !fs::exists(beside / L"started.txt"); ++wait)
            Sleep(100);
        std::string expected;
        for (const std::wstring& word : words)
            expected += Utf8(word) + "\n";
        EXPECT_EQ(ReadAll(beside / L"started.txt"), expected);
    }
}

} // namespace
} // namespace velmora
