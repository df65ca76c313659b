/*
 * Checks Win32FolderFiles against a real scratch folder: wildcard listing through FolderListing,
 * moving, deleting, creating a file in pieces, the recycle bin with RestoreFromTrash, setting file
 * times and rewriting a file. Each test gets a fresh ScratchFolder and Win32FolderFiles from the
 * fixture, writes its files with Put, acts through the object under test and checks the result
 * with the standard library or the Win32 API directly. Listings are sorted before they are
 * compared, so the order the system returns entries in never matters. Tests that mark a file
 * read-only set its attributes back to normal before they end.
 */
#include "platform/windows/win32_folder_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>
#include <windows.h>
// windows.h makes these names macros for the API's W functions, which would rename the methods.
#undef DeleteFile
#undef MoveFile

#include <gtest/gtest.h>

#include "batch/folder_listing.h"
#include "platform/undo_files.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Turns a UTC FILETIME into local broken-down fields, so a test can compare them with the
// LocalTime it passed to SetFileTimes. A failed conversion is recorded but the zeroed struct is
// still returned, so the later field checks fail instead of reading garbage.
SYSTEMTIME LocalSystemTime(const FILETIME& universal)
{
    FILETIME local{};
    SYSTEMTIME time{};
    EXPECT_TRUE(FileTimeToLocalFileTime(&universal, &local));
    EXPECT_TRUE(FileTimeToSystemTime(&local, &time));
    return time;
}

class Win32FolderFilesTest : public testing::Test
{
protected:
    // With an empty path, At would give bare relative names and the tests would write into the
    // working directory.
    void SetUp() override { ASSERT_FALSE(m_folder.Path().empty()); }

    fs::path At(const std::wstring& name) const { return m_folder.Path() / name; }

    void Put(const std::wstring& name, const std::string& bytes) const
    {
        // Creates the parent folders first, so a nested name such as "sub.txt\\inner.txt" makes a
        // file inside a new folder in one call.
        fs::create_directories(At(name).parent_path());
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // whole before the next step reads, moves or lists it.
        std::ofstream(At(name), std::ios::binary) << bytes;
    }

    std::string Read(const std::wstring& name) const
    {
        std::ifstream in(At(name), std::ios::binary);
        // Reads the whole file as bytes; a missing file gives an empty string, because the failed
        // stream yields nothing.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Runs a listing whose pump callback counts its calls in m_pumps, then takes the entries in
    // the requested form. m_pumps is never reset, so within one test it adds up over every List
    // call.
    std::vector<NativePath> List(const NativePath& folder, const NativePath& pattern, ListedAs listedAs)
    {
        std::vector<NativePath> list =
            ListedEntries(FolderListing(m_folderFiles, folder, pattern, [this] { ++m_pumps; }), listedAs);
        // Sorting compares wchar_t values, so "B.TXT" (uppercase B) comes before "a.txt"; the
        // expected vectors are written in that order.
        std::sort(list.begin(), list.end());
        return list;
    }

    ScratchFolder m_folder{"velmora-win32-files"};
    Win32FolderFiles m_folderFiles;
    int m_pumps = 0;
};

TEST_F(Win32FolderFilesTest, ListsMatchingFilesButNoFolderWithOrWithoutTheSeparator)
{
    Put(L"a.txt", "a");
    Put(L"B.TXT", "b");
    Put(L"c.md", "c");
    Put(L"noext", "d");
    Put(L"表😀.txt", "e");
    Put(L"sub.txt\\inner.txt", "f");
    // c.md is hidden and read-only, yet the "*.*" listing below still names it, so these
    // attributes do not keep a file out of a listing.
    SetFileAttributesW(At(L"c.md").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    const NativePath root = m_folder.Path().native();

    // The folder sub.txt matches "*.txt" but is left out, as are c.md and noext; full paths join
    // folder and name with one backslash.
    const std::vector<NativePath> expected = {root + L"\\B.TXT", root + L"\\a.txt", root + L"\\表😀.txt"};
    EXPECT_EQ(List(root, L"*.txt", ListedAs::FullPaths), expected);
    // The folder holds six entries, five files and the folder sub.txt, and the callback runs for
    // each, the folder included. The count is checked before the next List call adds to it.
    EXPECT_EQ(m_pumps, 6); // once an entry looked at
    // A folder given with a trailing separator yields the same full paths, with no doubled
    // backslash.
    EXPECT_EQ(List(root + L"\\", L"*.txt", ListedAs::FullPaths), expected);
    const std::vector<NativePath> names = {L"B.TXT", L"a.txt", L"c.md", L"noext", L"表😀.txt"};
    EXPECT_EQ(List(root, L"*.*", ListedAs::BareNames), names);
    // "*." matches only the name without an extension.
    EXPECT_EQ(List(root, L"*.", ListedAs::BareNames), std::vector<NativePath>{L"noext"});
    SetFileAttributesW(At(L"c.md").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Win32FolderFilesTest, AFolderThatIsMissingOrHoldsOnlyFoldersListsNothing)
{
    fs::create_directory(At(L"only"));
    // A missing folder lists nothing and looks at no entry, so it adds no pump.
    EXPECT_TRUE(List(At(L"missing").native(), L"*.*", ListedAs::FullPaths).empty());
    EXPECT_TRUE(List(m_folder.Path().native(), L"*.*", ListedAs::FullPaths).empty());
    // The single pump comes from the listing above, whose folder holds only the folder "only".
    EXPECT_EQ(m_pumps, 1);
}

TEST_F(Win32FolderFilesTest, AMoveNeverReplacesAnExistingFile)
{
    Put(L"a", "first");
    Put(L"b", "second");
    // A move onto an existing file fails and leaves both files as they were.
    EXPECT_FALSE(m_folderFiles.MoveFile(At(L"a"), At(L"b")));
    EXPECT_EQ(Read(L"a"), "first");
    EXPECT_EQ(Read(L"b"), "second");
    // The same file under a doubled separator is no new name.
    EXPECT_FALSE(m_folderFiles.MoveFile(At(L"a"), m_folder.Path().native() + L"\\\\a"));
    EXPECT_EQ(Read(L"a"), "first");
    fs::create_directory(At(L"sub"));
    // A move into another folder under a name outside ASCII succeeds; the destination folder has
    // to exist, which is why it is made just before.
    EXPECT_TRUE(m_folderFiles.MoveFile(At(L"a"), At(L"sub\\表😀")));
    EXPECT_EQ(Read(L"sub\\表😀"), "first");
    EXPECT_FALSE(fs::exists(At(L"a")));
}

TEST_F(Win32FolderFilesTest, ANewFileNeverReplacesOneThatTookItsNameMeanwhile)
{
    // A FileReplacement collects the bytes with Append and puts the file under its name only at
    // Commit.
    const std::unique_ptr<FileReplacement> made = m_folderFiles.CreateInPieces(At(L"new"));
    ASSERT_TRUE(made);
    ASSERT_TRUE(made->Append("made"));
    EXPECT_TRUE(made->Commit());
    EXPECT_EQ(Read(L"new"), "made");

    const std::unique_ptr<FileReplacement> late = m_folderFiles.CreateInPieces(At(L"taken"));
    ASSERT_TRUE(late);
    ASSERT_TRUE(late->Append("mine"));
    // Another writer takes the name after the replacement was started but before it commits.
    Put(L"taken", "theirs");
    // Commit refuses because the name is taken by then, and the other writer's content stays.
    EXPECT_FALSE(late->Commit());
    EXPECT_EQ(Read(L"taken"), "theirs");
}

// Names that differ only in case are one name: the move gives the file the new case, which
// Wine, unlike Windows, does not do in one step.
TEST_F(Win32FolderFilesTest, AMoveToAnotherCaseOfTheNameRenamesTheFile)
{
    Put(L"photo.JPG", "jpeg");
    // The directory listing below checks the stored case, since a path lookup ignores case and
    // Read would succeed either way.
    EXPECT_TRUE(m_folderFiles.MoveFile(At(L"photo.JPG"), At(L"photo.jpg")));
    std::vector<std::wstring> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder.Path()))
        names.push_back(entry.path().filename().native());
    EXPECT_EQ(names, std::vector<std::wstring>{L"photo.jpg"});
    EXPECT_EQ(Read(L"photo.jpg"), "jpeg");
}

TEST_F(Win32FolderFilesTest, DeletionSparesFoldersAndReadOnlyFiles)
{
    Put(L"gone", "x");
    Put(L"kept", "x");
    fs::create_directory(At(L"folder"));
    // Asserted, because the refusal checked below means nothing if the mark was not set.
    ASSERT_TRUE(SetFileAttributesW(At(L"kept").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(m_folderFiles.DeleteFile(At(L"gone")));
    // A folder is refused although its path exists.
    EXPECT_FALSE(m_folderFiles.DeleteFile(At(L"folder")));
    EXPECT_FALSE(m_folderFiles.DeleteFile(At(L"kept")));
    EXPECT_FALSE(fs::exists(At(L"gone")));
    EXPECT_TRUE(fs::exists(At(L"folder")));
    EXPECT_TRUE(fs::exists(At(L"kept")));
    SetFileAttributesW(At(L"kept").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The bin is the test's own: CTest points the desktop's trash, which Wine's shell uses, into the
// build folder.
TEST_F(Win32FolderFilesTest, ARecycledFileLeavesItsFolderAndComesBackByteForByte)
{
    // The length is given so the string keeps the embedded '\0'; without it the string would end
    // there.
    const std::string bytes("line\r\n\0\xff 表", 12);
    // A name with a space, &, parentheses and characters outside ASCII, and the same name in a
    // subfolder, so the bin has to keep the two apart.
    Put(L"表 a&b (1).txt", bytes);
    Put(L"sub\\表 a&b (1).txt", "the other one");

    const std::optional<TrashedFile> trashed = m_folderFiles.TrashFile(At(L"表 a&b (1).txt"));
    const std::optional<TrashedFile> otherTrashed = m_folderFiles.TrashFile(At(L"sub\\表 a&b (1).txt"));
    ASSERT_TRUE(trashed && otherTrashed);
    const fs::path& inBin = trashed->path;
    const fs::path& otherInBin = otherTrashed->path;
    // The stamp TrashFile reports matches what StampOfFile reads from the file in the bin.
    EXPECT_EQ(trashed->stamp, StampOfFile(inBin));
    EXPECT_NE(inBin, otherInBin);
    EXPECT_FALSE(fs::exists(At(L"表 a&b (1).txt")));
    EXPECT_FALSE(fs::exists(At(L"sub\\表 a&b (1).txt")));

    // RestoreFromTrash takes the file's place in the bin and the path it is to go back to.
    EXPECT_TRUE(RestoreFromTrash(inBin, At(L"表 a&b (1).txt")));
    EXPECT_TRUE(RestoreFromTrash(otherInBin, At(L"sub\\表 a&b (1).txt")));
    EXPECT_EQ(Read(L"表 a&b (1).txt"), bytes);
    EXPECT_EQ(Read(L"sub\\表 a&b (1).txt"), "the other one");
    EXPECT_FALSE(fs::exists(inBin));
    // Nor does the bin keep listing what it no longer holds.
    const fs::path record = inBin.parent_path().parent_path() / L"info" / (inBin.filename().native() + L".trashinfo");
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(Win32FolderFilesTest, TakingBackFromTheBinNeverReplacesAFileOfTheSameName)
{
    Put(L"f.txt", "deleted");
    const std::optional<TrashedFile> trashed = m_folderFiles.TrashFile(At(L"f.txt"));
    ASSERT_TRUE(trashed);
    const fs::path& inBin = trashed->path;
    Put(L"f.txt", "made since");
    // The restore is refused while the name is taken, and the binned file stays, so the later
    // restore below can still succeed.
    EXPECT_FALSE(RestoreFromTrash(inBin, At(L"f.txt")));
    EXPECT_EQ(Read(L"f.txt"), "made since");
    EXPECT_TRUE(fs::exists(inBin));
    fs::remove(At(L"f.txt"));
    EXPECT_TRUE(RestoreFromTrash(inBin, At(L"f.txt")));
    EXPECT_EQ(Read(L"f.txt"), "deleted");
}

TEST_F(Win32FolderFilesTest, TheBinTakesNoFolderAndNoReadOnlyFile)
{
    Put(L"kept", "x");
    fs::create_directory(At(L"folder"));
    ASSERT_TRUE(SetFileAttributesW(At(L"kept").c_str(), FILE_ATTRIBUTE_READONLY));
    // TrashFile returns an empty optional for a read-only file, a folder and a missing path alike,
    // and touches none of them.
    EXPECT_FALSE(m_folderFiles.TrashFile(At(L"kept")));
    EXPECT_FALSE(m_folderFiles.TrashFile(At(L"folder")));
    EXPECT_FALSE(m_folderFiles.TrashFile(At(L"missing")));
    EXPECT_EQ(Read(L"kept"), "x");
    EXPECT_TRUE(fs::is_directory(At(L"folder")));
    SetFileAttributesW(At(L"kept").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The three times GetFileTime fills in, in UTC.
struct FileTimes
{
    FILETIME creation{};
    FILETIME access{};
    FILETIME modification{};
};

FileTimes TimesOf(const fs::path& path)
{
    FileTimes times;
    // Read access is enough to query the times. On failure the check is recorded and the zeroed
    // times are returned.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    if (file != INVALID_HANDLE_VALUE) {
        GetFileTime(file, &times.creation, &times.access, &times.modification);
        CloseHandle(file);
    }
    return times;
}

TEST_F(Win32FolderFilesTest, FileTimesChangeOnlyWhereGiven)
{
    Put(L"f", "x");
    const FileTimes before = TimesOf(At(L"f"));
    // Only the modification time is given; the nullopt creation and access times must stay as they
    // were.
    ASSERT_TRUE(m_folderFiles.SetFileTimes(At(L"f"), std::nullopt, std::nullopt, LocalTime{2010, 1, 2, 3, 4, 5}));
    const FileTimes after = TimesOf(At(L"f"));
    const SYSTEMTIME modification = LocalSystemTime(after.modification);
    EXPECT_EQ(modification.wYear, 2010);
    EXPECT_EQ(modification.wMonth, 1);
    EXPECT_EQ(modification.wDay, 2);
    EXPECT_EQ(modification.wHour, 3);
    EXPECT_EQ(modification.wMinute, 4);
    EXPECT_EQ(modification.wSecond, 5);
    // The access time is unchanged, which shows a nullopt time is left alone.
    EXPECT_EQ(CompareFileTime(&after.access, &before.access), 0);
    // A missing file gives false.
    EXPECT_FALSE(
        m_folderFiles.SetFileTimes(At(L"missing"), LocalTime{2009, 11, 15, 0, 0, 0}, std::nullopt, std::nullopt));
    // A read-only file keeps its times, also where the administrator could open it for writing.
    ASSERT_TRUE(SetFileAttributesW(At(L"f").c_str(), FILE_ATTRIBUTE_READONLY));
    // Refused for a read-only file; the modification time is compared again only after the mark is
    // cleared.
    EXPECT_FALSE(m_folderFiles.SetFileTimes(At(L"f"), std::nullopt, std::nullopt, LocalTime{2011, 1, 2, 3, 4, 5}));
    SetFileAttributesW(At(L"f").c_str(), FILE_ATTRIBUTE_NORMAL);
    const FileTimes kept = TimesOf(At(L"f"));
    EXPECT_EQ(CompareFileTime(&kept.modification, &after.modification), 0);
}

TEST_F(Win32FolderFilesTest, TheCreationTimeIsSetWhereTheFileSystemKeepsOne)
{
    Put(L"f", "x");
    // Sets the modification time far from now, so a creation time that still equals it can only be
    // the modification time reported again.
    ASSERT_TRUE(m_folderFiles.SetFileTimes(At(L"f"), std::nullopt, std::nullopt, LocalTime{2010, 1, 2, 3, 4, 5}));
    const FileTimes probe = TimesOf(At(L"f"));
    if (CompareFileTime(&probe.creation, &probe.modification) == 0)
        GTEST_SKIP() << "this file system reports the modification time as the creation time (as Wine does)";

    ASSERT_TRUE(m_folderFiles.SetFileTimes(At(L"f"), LocalTime{2009, 11, 15, 15, 15, 15}, std::nullopt, std::nullopt));
    const FileTimes after = TimesOf(At(L"f"));
    const SYSTEMTIME creation = LocalSystemTime(after.creation);
    EXPECT_EQ(creation.wYear, 2009);
    EXPECT_EQ(creation.wMonth, 11);
    EXPECT_EQ(creation.wDay, 15);
    EXPECT_EQ(creation.wHour, 15);
    EXPECT_EQ(creation.wMinute, 15);
    EXPECT_EQ(creation.wSecond, 15);
    // Setting the creation time leaves the modification time set above untouched.
    EXPECT_EQ(CompareFileTime(&after.modification, &probe.modification), 0);
}

TEST_F(Win32FolderFilesTest, QuickRewritesReplaceTheWholeContent)
{
    Put(L"w.txt", "old and longer");
    // The shorter content replaces the longer one completely, leaving no tail of "old and longer".
    EXPECT_TRUE(m_folderFiles.WriteFile(At(L"w.txt"), "new"));
    EXPECT_EQ(Read(L"w.txt"), "new");
    // A file in a missing folder is not written, and the folder is not created.
    EXPECT_FALSE(m_folderFiles.WriteFile(At(L"missing\\w.txt"), "x"));
}

} // namespace
} // namespace velmora
