/*
 * Exercises the remaining Win32 services: Win32ProcessStarter, joining and splitting command
 * lines, PythonScriptArguments, Win32FileSystem's whole-file writes, folders and leftover
 * temporaries, the plain-folder attribute check, the program and system folders,
 * Win32SkinEngineLoader, Md5Digest and Win32SystemClock. Started programs run independently of the
 * test, so the tests that start them poll with ContentOnceWritten for the files those programs
 * write. Fixture tests get a fresh ScratchFolder; the plain TESTs need no files of their own.
 */
#include <fstream>
#include <iterator>
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/command_line.h"
#include "platform/folders.h"
#include "platform/md5.h"
#include "platform/python_launch.h"
#include "platform/windows/win32_file_system.h"
#include "platform/windows/win32_process_starter.h"
#include "platform/windows/win32_skin_engine_loader.h"
#include "platform/windows/win32_system_clock.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Started programs run on their own; this waits, within bounds, for what they leave behind.
std::string ContentOnceWritten(const fs::path& file)
{
    // 600 tries at 100 ms each give about a minute. The first non-empty read is returned, and an
    // empty string after the last try makes the caller's comparison fail.
    for (int attempt = 0; attempt < 600; ++attempt) {
        std::ifstream in(file, std::ios::binary);
        std::string content{std::istreambuf_iterator<char>(in), {}};
        if (!content.empty())
            return content;
        Sleep(100);
    }
    return {};
}

class Win32ServicesTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(m_folder.Path().empty()); }

    ScratchFolder m_folder{"velmora-win32-services"};
};

TEST_F(Win32ServicesTest, StartsCommandLinesUnchangedHiddenOrShown)
{
    Win32ProcessStarter starter;
    const fs::path hidden = m_folder.Path() / L"hidden out.txt";
    const fs::path shown = m_folder.Path() / L"shown.txt";
    // The hidden output path contains a space and is quoted by hand, while the shown one is not;
    // both lines must reach cmd unchanged. No space comes before the >, so echo writes exactly
    // "hidden" and CRLF.
    EXPECT_TRUE(starter.StartProgram(L"cmd /c echo hidden>\"" + hidden.native() + L"\"", WindowShow::Hidden));
    EXPECT_TRUE(starter.StartProgram(L"cmd /c echo shown>" + shown.native(), WindowShow::Normal));
    EXPECT_EQ(ContentOnceWritten(hidden), "hidden\r\n");
    EXPECT_EQ(ContentOnceWritten(shown), "shown\r\n");
    // A program that cannot be found and an empty command line both give false.
    EXPECT_FALSE(starter.StartProgram(L"no-such-program-anywhere.exe", WindowShow::Normal));
    EXPECT_FALSE(starter.StartProgram(L"", WindowShow::Normal));
}

TEST_F(Win32ServicesTest, ArgumentsReachTheProgramWholeThroughTheCommandInterpreter)
{
    const fs::path source = m_folder.Path() / L"a b&c (1).txt";
    std::ofstream(source, std::ios::binary) << "copied";
    const fs::path target = m_folder.Path() / L"目标 文件.txt";
    Win32ProcessStarter starter;
    // The source name holds &, a space and parentheses, so it must be quoted to stay one argument,
    // while the bare "&" and ">" must stay unquoted so cmd treats them as operators.
    EXPECT_TRUE(starter.StartArguments({L"cmd", L"/c", L"copy", source.native(), target.native(), L"&", L"echo",
                                        L"done", L">", (m_folder.Path() / L"done.txt").native()},
                                       WindowShow::Hidden));
    // The joined arguments are separated by spaces, so cmd echoes "done " with the space that came
    // before the ">".
    EXPECT_EQ(ContentOnceWritten(m_folder.Path() / L"done.txt"), "done \r\n");
    EXPECT_EQ(ContentOnceWritten(target), "copied");
}

TEST(JoinCommandLine, SplitsBackIntoTheSameArguments)
{
    // Cases with an empty argument, embedded quotes, doubled backslashes, a trailing backslash, a
    // backslash before a quote and characters outside ASCII; each must split back into exactly the
    // same vector.
    const std::vector<NativeText> cases[] = {
        {L"prog"},
        {L"C:\\Program Files\\x.exe", L"two words", L""},
        {L"prog", L"say \"hi\"", L"a\\\\b", L"ends in \\", L"\\\"q"},
        {L"prog", L"表😀 名"},
    };
    for (const auto& arguments : cases)
        EXPECT_EQ(SplitCommandLine(JoinCommandLine(arguments)), arguments);
    // The argument holding & is quoted and the bare & is not, so cmd runs "pause" after the
    // script.
    EXPECT_EQ(JoinCommandLine({L"cmd", L"/c", L"Python", L"C:\\a&b.py", L"&", L"pause"}),
              L"cmd /c Python \"C:\\a&b.py\" & pause");
}

TEST(PythonScriptArguments, RunsTheInterpreterInAConsoleThatPausesOrHidden)
{
    const fs::path script = L"C:\\my scripts\\run.py";
    // With false the interpreter is started directly; with true it runs through cmd and pause
    // follows it.
    EXPECT_EQ(JoinCommandLine(PythonScriptArguments(script, false)), L"Python \"C:\\my scripts\\run.py\"");
    EXPECT_EQ(JoinCommandLine(PythonScriptArguments(script, true)),
              L"cmd /c Python \"C:\\my scripts\\run.py\" & pause");
}

TEST_F(Win32ServicesTest, FilesAreReplacedWholeAndFoldersMadeLevelByLevel)
{
    Win32FileSystem files;
    const fs::path deep = m_folder.Path() / L"Documents" / L"" / L"Tarvik";
    EXPECT_FALSE(files.IsFolder(deep));
    // Doubled and trailing separators do not stop EnsureFolder from creating both missing levels.
    EXPECT_TRUE(files.EnsureFolder(m_folder.Path().native() + L"\\Documents\\\\Tarvik\\"));
    EXPECT_TRUE(files.IsFolder(deep));
    const fs::path settings = deep / L"软件配置.ini";
    EXPECT_FALSE(files.Exists(settings));
    // A missing file reads as nullopt, which keeps it apart from an empty file.
    EXPECT_EQ(files.ReadFile(settings), std::nullopt);
    EXPECT_TRUE(files.WriteFile(settings, "[a]\r\nb=1\r\n"));
    // The second, shorter write replaces the first whole, as the read below shows.
    EXPECT_TRUE(files.WriteFile(settings, "[a]\r\n"));
    EXPECT_EQ(files.ReadFile(settings), "[a]\r\n");
    EXPECT_TRUE(files.Exists(settings));
    EXPECT_FALSE(files.IsFolder(settings));
    // The parent folder is missing and is not created, so the write fails.
    EXPECT_FALSE(files.WriteFile(m_folder.Path() / L"missing" / L"x.ini", "x"));
    // Only the settings file is in the folder, so neither write left its temporary behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(deep), fs::directory_iterator()), 1); // no temporary left
}

// The system refuses to write a read-only file, and so does every writer of the program; a
// killed save's temporary file is removed, as is one of this process (it saves nothing meanwhile).
TEST_F(Win32ServicesTest, AReadOnlyFileIsNeverWrittenAndLeftoversAreRemoved)
{
    Win32FileSystem files;
    const fs::path file = m_folder.Path() / L"备忘.ini";
    ASSERT_TRUE(files.WriteFile(file, "old"));
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    // The write is refused and the old content stays.
    EXPECT_FALSE(files.WriteFile(file, "new"));
    EXPECT_EQ(files.ReadFile(file), "old");
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Named the way a temporary of a killed save is named.
    const fs::path killed = m_folder.Path() / L".velmora-tmp-4000000000-1";
    const fs::path running = m_folder.Path() / (L".velmora-tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-2");
    std::ofstream(killed, std::ios::binary) << "half";
    files.RemoveLeftoverTemporaries(m_folder.Path(), {});
    EXPECT_FALSE(fs::exists(killed));
    // A file whose name is not that of a temporary is kept.
    EXPECT_TRUE(fs::exists(file));
    std::ofstream(running, std::ios::binary) << "this process's own";
    files.RemoveLeftoverTemporaries(m_folder.Path(), {});
    EXPECT_FALSE(fs::exists(running));
}

TEST(Win32FileSystem, AFolderWithAnyMarkIsNoPlainFolder)
{
    // The folder bit alone is plain; read-only, hidden, system or archive each make a folder not
    // plain, while not-content-indexed and reparse point do not. A file without the folder bit and
    // INVALID_FILE_ATTRIBUTES are never plain.
    const struct
    {
        DWORD attributes;
        bool plain;
    } cases[] = {
        {FILE_ATTRIBUTE_DIRECTORY, true},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY, false}, // Documents and Desktop usually
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN, false},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM, false},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE, false},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_REPARSE_POINT, true},
        {FILE_ATTRIBUTE_ARCHIVE, false},
        {FILE_ATTRIBUTE_NORMAL, false},
        {INVALID_FILE_ATTRIBUTES, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainFolderAttributes(c.attributes), c.plain) << std::hex << c.attributes;
}

// Wine keeps the hidden mark of a folder but not its read-only and archive marks.
TEST_F(Win32ServicesTest, OnlyAFolderWithoutMarksIsPlain)
{
    Win32FileSystem files;
    const fs::path plain = m_folder.Path() / L"plain";
    const fs::path hidden = m_folder.Path() / L"hidden";
    ASSERT_TRUE(files.EnsureFolder(plain));
    ASSERT_TRUE(files.EnsureFolder(hidden));
    ASSERT_TRUE(SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(files.IsPlainFolder(plain));
    EXPECT_TRUE(files.IsFolder(hidden));
    // The hidden folder is still a folder but not a plain one.
    EXPECT_FALSE(files.IsPlainFolder(hidden));
    const fs::path file = m_folder.Path() / L"file.txt";
    ASSERT_TRUE(files.WriteFile(file, "x"));
    EXPECT_FALSE(files.IsPlainFolder(file));
    EXPECT_FALSE(files.IsPlainFolder(m_folder.Path() / L"missing"));
    // A file, a missing path and an empty path are all not plain folders.
    EXPECT_FALSE(files.IsPlainFolder(L""));
}

TEST(Win32Folders, DocumentsAndSystemFoldersAreAbsolute)
{
    EXPECT_TRUE(DocumentsFolder().is_absolute());
    const Win32SkinEngineLoader loader;
    EXPECT_TRUE(loader.SystemFolder().is_absolute());
    EXPECT_TRUE(fs::is_directory(loader.SystemFolder()));
    // ProgramFolder is the folder of the running executable, which this test program is.
    EXPECT_TRUE(fs::exists(loader.ProgramFolder() / L"windows_platform_tests.exe"));
}

TEST(Win32SkinEngineLoader, RefusesWhatIsNoSkinEngine)
{
    Win32SkinEngineLoader loader;
    // A path with no file behind it is refused.
    EXPECT_FALSE(loader.Load(L"C:\\no\\such\\velmora-skin.dll"));
    // A real library without the attach function.
    EXPECT_FALSE(loader.Load(loader.SystemFolder() / L"kernel32.dll"));
    // Attach reports -1 for a library without the attach function.
    EXPECT_EQ(loader.Attach(loader.SystemFolder() / L"kernel32.dll", "skin"), -1);
}

TEST(Md5Digest, MatchesTheKnownDigests)
{
    // The digest is the raw 16 bytes, not hex text; the length is given so the embedded \x00 stays
    // part of the expected string.
    EXPECT_EQ(Md5Digest(""), std::string("\xd4\x1d\x8c\xd9\x8f\x00\xb2\x04\xe9\x80\x09\x98\xec\xf8\x42\x7e", 16));
    EXPECT_EQ(Md5Digest("abc"), std::string("\x90\x01\x50\x98\x3c\xd2\x4f\xb0\xd6\x96\x3f\x7d\x28\xe1\x7f\x72", 16));
}

TEST(Win32SystemClock, TellsAPlausibleLocalTime)
{
    const LocalTime now = Win32SystemClock().Now();
    // Only bounds are checked, since the actual time cannot be known.
    EXPECT_GE(now.year, 2020);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
    EXPECT_TRUE(now.second >= 0 && now.second <= 59);
}

} // namespace
} // namespace velmora
