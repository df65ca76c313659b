/*
 * Checks the Linux file layer that batch runs go through: listing a folder, moving, deleting,
 * trashing, setting file times and writing files whole. Each test works in a fresh BatchFolder and
 * drives LinuxFolderFiles directly, with DiskFaults making chosen system calls fail or be refused
 * and ScratchTrash giving the run a trash of its own. Several tests first call HoldFolder, which
 * begins a run on a folder; the calls after it must act as they would without one. The checks read
 * back contents, inodes, permissions and stamps rather than trusting what the calls return.
 */
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "batch/batch_folder.h"
#include "batch/folder_listing.h"
#include "fakes/disk_faults.h"
#include "platform/linux/linux_folder_files.h"
#include "scratch_trash.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class FolderFilesTest : public testing::Test
{
protected:
    // Builds a FolderListing whose callback counts each call in m_pumps, then turns it into full
    // paths or bare names; m_pumps keeps counting across every List call in a test.
    std::vector<NativePath> List(NativePathView folder, NativePathView pattern, ListedAs listedAs)
    {
        return ListedEntries(FolderListing(m_folderFiles, folder, pattern, [this] { ++m_pumps; }), listedAs);
    }

    // Taken by value and returned sorted, so listings can be compared whatever order the folder
    // yields its entries in.
    static std::vector<NativePath> Sorted(std::vector<NativePath> list)
    {
        std::sort(list.begin(), list.end());
        return list;
    }

    BatchFolder m_folder;
    LinuxFolderFiles m_folderFiles;
    int m_pumps = 0;
};

TEST_F(FolderFilesTest, ListsMatchingFilesButNoFolderWithOrWithoutTheSeparator)
{
    m_folder.Put("a.txt", "a");
    m_folder.Put("B.TXT", "b");
    m_folder.Put("c.md", "c");
    m_folder.Put("表😀.txt", "d");
    m_folder.Put("sub.txt/inner.txt", "e");
    fs::create_symlink(m_folder / "sub.txt", m_folder / "link.txt");
    const NativePath root = m_folder.Path().native();

    const std::vector<NativePath> expected = {root + "/B.TXT", root + "/a.txt", root + "/表😀.txt"};
    EXPECT_EQ(Sorted(List(root, "*.txt", ListedAs::FullPaths)), expected);
    EXPECT_EQ(m_pumps, 6); // once an entry looked at
    // A folder given with a trailing slash must list the same paths as without one.
    EXPECT_EQ(List(root + "/", "*.txt", ListedAs::FullPaths), List(root, "*.txt", ListedAs::FullPaths));
    const std::vector<NativePath> names = {"B.TXT", "a.txt", "c.md", "表😀.txt"};
    EXPECT_EQ(Sorted(List(root, "*.*", ListedAs::BareNames)), names);
}

// The missing folder makes no callback at all and the folder holding only "only" makes one, hence
// a total of 1.
TEST_F(FolderFilesTest, AFolderThatIsMissingOrHoldsOnlyFoldersListsNothing)
{
    fs::create_directory(m_folder / "only");
    EXPECT_TRUE(List((m_folder / "missing").native(), "*.*", ListedAs::FullPaths).empty());
    EXPECT_TRUE(List(m_folder.Path().native(), "*.*", ListedAs::FullPaths).empty());
    EXPECT_EQ(m_pumps, 1);
}

// The listing keeps its names end to end in one block: each must come back whole, whatever its
// length and its neighbours', bytes that are no UTF-8 included, and a path made after a longer
// one must not keep the longer one's tail.
TEST_F(FolderFilesTest, AListingGivesBackNamesOfEveryLengthAndAnyBytes)
{
    // Names run from one byte up to 255 and include bytes that are no UTF-8; each file holds its
    // own name as content, so reading it back proves the name leads to the right file.
    std::vector<NativePath> names = {"\xff\xfe\x80.txt", "a"};
    for (const std::size_t length : {5U, 15U, 16U, 17U, 100U, 250U, 255U})
        names.push_back(NativePath(length - 4, 'n') + ".txt");
    for (const NativePath& name : names)
        m_folder.Put(name, name);
    const FolderListing listing(m_folderFiles, m_folder.Path().native(), "*.*", [this] { ++m_pumps; });

    ASSERT_EQ(listing.Count(), static_cast<int>(names.size()));
    EXPECT_EQ(m_pumps, listing.Count());
    // Folder() ends with a slash, so Folder() plus a name is the whole path.
    EXPECT_EQ(listing.Folder(), m_folder.Path().native() + "/");
    std::vector<NativePath> listed;
    // Filled with a longer text first, so PathInto must replace the whole buffer rather than
    // overwrite a prefix.
    NativePath path = "a reused buffer that is longer than some of the paths made in it";
    for (int k = 0; k < listing.Count(); ++k) {
        listed.emplace_back(listing.Name(k));
        listing.PathInto(k, path);
        EXPECT_EQ(path, listing.Folder() + listed.back());
        EXPECT_EQ(m_folder.Read(listed.back()), listed.back());
    }
    EXPECT_EQ(Sorted(listed), Sorted(names));
}

// The doubled slash names "a" itself, an existing file, so that move is refused too; only the move
// to the unused Chinese name succeeds and removes "a".
TEST_F(FolderFilesTest, AMoveNeverReplacesAnExistingFile)
{
    m_folder.Put("a", "first");
    m_folder.Put("b", "second");
    EXPECT_FALSE(m_folderFiles.MoveFile(m_folder / "a", m_folder / "b"));
    EXPECT_EQ(m_folder.Read("a"), "first");
    EXPECT_EQ(m_folder.Read("b"), "second");
    EXPECT_FALSE(m_folderFiles.MoveFile(m_folder / "a", m_folder.Path().native() + "//a"));
    EXPECT_EQ(m_folder.Read("a"), "first");
    EXPECT_TRUE(m_folderFiles.MoveFile(m_folder / "a", m_folder / "表😀"));
    EXPECT_EQ(m_folder.Read("表😀"), "first");
    EXPECT_FALSE(m_folder.Has("a"));
}

// A folder and a file left with only owner read permission are both refused and stay; only the
// ordinary file goes.
TEST_F(FolderFilesTest, DeletionSparesFoldersAndFilesTheUserMayNotWrite)
{
    m_folder.Put("gone", "x");
    m_folder.Put("kept", "x");
    fs::create_directory(m_folder / "folder");
    fs::permissions(m_folder / "kept", fs::perms::owner_read);
    EXPECT_TRUE(m_folderFiles.DeleteFile(m_folder / "gone"));
    EXPECT_FALSE(m_folderFiles.DeleteFile(m_folder / "folder"));
    EXPECT_FALSE(m_folder.Has("gone"));
    EXPECT_TRUE(m_folder.Has("folder"));
    EXPECT_FALSE(m_folderFiles.DeleteFile(m_folder / "kept"));
    EXPECT_TRUE(m_folder.Has("kept"));
}

// Only the third time argument is given, so only the modification time may change; tm_year 109 is
// 2009 (counted from 1900) and tm_mon 10 is November (counted from 0). A missing file gives false.
TEST_F(FolderFilesTest, FileTimesChangeOnlyWhereGiven)
{
    m_folder.Put("f", "x");
    m_folder.SetStamps("f", 1000000000, 1100000000);
    ASSERT_TRUE(
        m_folderFiles.SetFileTimes(m_folder / "f", std::nullopt, std::nullopt, LocalTime{2009, 11, 15, 15, 15, 15}));
    const auto [access, modification] = m_folder.Stamps("f");
    std::tm local{};
    localtime_r(&modification, &local);
    EXPECT_EQ(local.tm_year, 109);
    EXPECT_EQ(local.tm_mon, 10);
    EXPECT_EQ(local.tm_mday, 15);
    EXPECT_EQ(local.tm_hour, 15);
    EXPECT_EQ(local.tm_min, 15);
    EXPECT_EQ(access, 1000000000);
    EXPECT_FALSE(
        m_folderFiles.SetFileTimes(m_folder / "missing", std::nullopt, std::nullopt, LocalTime{2009, 11, 15, 0, 0, 0}));
}

// While a run holds its folder, files in it are named relative to it; files elsewhere (a
// sub-folder, a folder whose name begins alike) must still be found by their whole path.
std::string ReadAll(const fs::path& file)
{
    // Reads the whole file as bytes; a file that cannot be opened reads as empty.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives 0 when stat fails, so a missing kept file never matches the old inode.
std::uint64_t InodeOf(const fs::path& file)
{
    struct stat info
    {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A folder on another volume than the system's temporary folder (tmpfs), where there is one.
class OtherVolumeFolder
{
public:
    // A path is kept only when /dev/shm exists, lies on another device than the temporary folder,
    // and mkdtemp succeeds (it fills in the X's in place); otherwise Path() stays empty and the
    // test leaves out the case that needs it.
    OtherVolumeFolder()
    {
        std::string pattern = "/dev/shm/velmora-kept-XXXXXX";
        struct stat shm
        {
        }, temporary{};
        if (::stat("/dev/shm", &shm) == 0 && ::stat(fs::temp_directory_path().c_str(), &temporary) == 0 &&
            shm.st_dev != temporary.st_dev && ::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    OtherVolumeFolder(const OtherVolumeFolder&) = delete;
    OtherVolumeFolder& operator=(const OtherVolumeFolder&) = delete;
    // Removal errors are ignored so the destructor never throws.
    ~OtherVolumeFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// The old file itself goes on under the kept name where a new file takes its name; a file with a
// second link is rewritten in place (a link kept would change with it) and a journal on another
// volume cannot link: both copy.
TEST_F(FolderFilesTest, ARewriteKeepsThePreviousContentByALinkWhereItCanAndByACopyOtherwise)
{
    BatchFolder journal;
    const OtherVolumeFolder otherVolume;
    m_folder.Put("single", "old single");
    m_folder.Put("linked", "old linked");
    fs::create_hard_link(m_folder / "linked", m_folder / "second link");
    m_folder.Put("elsewhere", "old elsewhere");
    struct Case
    {
        std::string name;
        fs::path keptFolder;
        KeptContent kept;
    };
    // A lone file keeps its old inode under the kept name; a file with a second hard link and a
    // file whose kept folder is on another device are copied; a file that did not exist keeps
    // nothing.
    std::vector<Case> cases = {
        {"single", journal.Path(), KeptContent::Linked},
        {"linked", journal.Path(), KeptContent::Copied},
        {"new", journal.Path(), KeptContent::NotKept},
    };
    if (!otherVolume.Path().empty())
        cases.push_back({"elsewhere", otherVolume.Path(), KeptContent::Copied});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t oldInode = InodeOf(m_folder / c.name);
        const fs::path kept = c.keptFolder / c.name;
        const std::unique_ptr<FileReplacement> replacement = m_folderFiles.ReplaceKeeping(m_folder / c.name, kept);
        ASSERT_TRUE(replacement);
        ASSERT_TRUE(replacement->Append("new " + c.name));
        ASSERT_TRUE(replacement->Commit());
        EXPECT_EQ(replacement->Kept(), c.kept);
        EXPECT_EQ(m_folder.Read(c.name), "new " + c.name);
        EXPECT_EQ(fs::exists(kept), c.kept != KeptContent::NotKept);
        if (c.kept != KeptContent::NotKept) {
            EXPECT_EQ(ReadAll(kept), "old " + c.name);
            // The kept file shares the old inode exactly when it was linked rather than copied.
            EXPECT_EQ(InodeOf(kept) == oldInode, c.kept == KeptContent::Linked);
        }
    }
    // The second hard link shows the new text, so the linked file was rewritten in place.
    EXPECT_EQ(m_folder.Read("second link"), "new linked");
}

// A new file has no name until it is whole, and then takes only a name that nothing took meanwhile,
// whichever way the system lets it be made.
TEST_F(FolderFilesTest, ANewFileTakesItsNameWhenWholeAndNeverReplacesOneThatTookItMeanwhile)
{
    // limit sets which system calls DiskFaults refuses; unnamed says whether the file is invisible
    // in the folder until Commit.
    struct Way
    {
        const char* name;
        std::function<void(DiskFaults&)> limit;
        bool unnamed;
    };
    const Way ways[] = {
        {"a file without a name, linked by its descriptor", [](DiskFaults&) {}, true},
        {"a file without a name, linked through /proc", [](DiskFaults& disk) { disk.RefuseLinksByDescriptor(); }, true},
        {"a named temporary file, where none without a name is made",
         [](DiskFaults& disk) { disk.RefuseUnnamedFiles(); }, false},
    };
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<FileReplacement>(const fs::path&)>>> starts =
        {
            {"create", [this](const fs::path& file) { return m_folderFiles.CreateInPieces(file); }},
            {"replace a missing file", [this](const fs::path& file) { return m_folderFiles.ReplaceInPieces(file); }},
        };
    // umask can only be read by setting it, so it is set and put straight back; new files must
    // carry 0666 with the mask's bits removed.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const Way& way : ways) {
        for (const auto& [startName, start] : starts) {
            SCOPED_TRACE(std::string(way.name) + ", " + startName);
            BatchFolder folder;
            DiskFaults disk;
            way.limit(disk);

            const std::unique_ptr<FileReplacement> made = start(folder / "new");
            ASSERT_TRUE(made);
            ASSERT_TRUE(made->Append("made"));
            // Before Commit the folder is empty only where the file has no name; the named
            // temporary file already shows.
            EXPECT_EQ(fs::is_empty(folder.Path()), way.unnamed);
            EXPECT_TRUE(made->Commit());
            EXPECT_EQ(folder.Read("new"), "made");
            EXPECT_EQ(fs::status(folder / "new").permissions(), static_cast<fs::perms>(0666 & ~mask));

            std::unique_ptr<FileReplacement> late = start(folder / "taken");
            ASSERT_TRUE(late);
            ASSERT_TRUE(late->Append("mine"));
            // Another writer takes the name after the content is appended but before Commit, so
            // Commit must fail and leave "theirs"; after reset only "new" and "taken" remain, two
            // entries, so no temporary file is left behind.
            folder.Put("taken", "theirs");
            EXPECT_FALSE(late->Commit());
            late.reset();
            EXPECT_EQ(folder.Read("taken"), "theirs");
            EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
        }
    }
}

// Whatever was kept goes again when the new content cannot take the file's place.
TEST_F(FolderFilesTest, ARewriteThatFailsKeepsNothing)
{
    BatchFolder journal;
    m_folder.Put("single", "old single");
    m_folder.Put("linked", "old linked");
    fs::create_hard_link(m_folder / "linked", m_folder / "second link");
    for (const std::string name : {"single", "linked"}) {
        SCOPED_TRACE(name);
        DiskFaults faults;
        // Renaming onto the file and flushing both fail, so Commit cannot put the new content in
        // place, whether the old content would have been linked or copied.
        faults.FailRenamesOnto();
        faults.FailFlushes();
        const std::unique_ptr<FileReplacement> replacement =
            m_folderFiles.ReplaceKeeping(m_folder / name, journal / name);
        ASSERT_TRUE(replacement);
        ASSERT_TRUE(replacement->Append("new"));
        EXPECT_FALSE(replacement->Commit());
        EXPECT_EQ(replacement->Kept(), KeptContent::NotKept);
        EXPECT_EQ(m_folder.Read(name), "old " + name);
        EXPECT_FALSE(journal.Has(name));
    }
}

// The trash is looked for once a run; one emptied by hand meanwhile is made again, and the file
// still goes there rather than being deleted for good.
TEST_F(FolderFilesTest, ATrashRemovedDuringARunIsFoundAgain)
{
    // The first file goes to the trash found when the run begins; after the whole trash folder is
    // removed, the second must still land there, with its info file, rather than be deleted.
    const ScratchTrash trash;
    m_folder.Put("a", "first");
    m_folder.Put("b", "second");
    const std::unique_ptr<FolderHold> held = m_folderFiles.HoldFolder(m_folder.Path());
    EXPECT_EQ(m_folderFiles.TrashFile(m_folder / "a")->path, trash.Files() / "a");
    fs::remove_all(trash.Files().parent_path());
    EXPECT_EQ(m_folderFiles.TrashFile(m_folder / "b")->path, trash.Files() / "b");
    EXPECT_EQ(ReadAll(trash.Files() / "b"), "second");
    EXPECT_TRUE(fs::exists(trash.Info() / "b.trashinfo"));
}

// Sorting keeps each sub-folder open for the files after it; one removed meanwhile and made again
// takes the next file as the new folder, and a link put in its place never does.
TEST_F(FolderFilesTest, ASubFolderReplacedDuringARunTakesTheNextFileOnlyAsARealFolder)
{
    // TXT is made only after the hold begins; the file is moved in, put back, and TXT is removed
    // and made again, so the next move must reach the new folder.
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        m_folder.Put(name, name);
    m_folder.Put("outside/keep", "");
    const std::unique_ptr<FolderHold> held = m_folderFiles.HoldFolder(m_folder.Path());
    ASSERT_TRUE(fs::create_directory(m_folder / "TXT"));
    ASSERT_TRUE(m_folderFiles.MoveFile(m_folder / "a.txt", m_folder / "TXT/a.txt"));

    fs::rename(m_folder / "TXT/a.txt", m_folder / "a.txt");
    fs::remove(m_folder / "TXT");
    ASSERT_TRUE(fs::create_directory(m_folder / "TXT"));
    EXPECT_TRUE(m_folderFiles.MoveFile(m_folder / "b.txt", m_folder / "TXT/b.txt"));
    EXPECT_EQ(m_folder.Read("TXT/b.txt"), "b.txt");

    fs::remove_all(m_folder / "TXT");
    // With TXT now a symbolic link to "outside", the move is refused: nothing reaches "outside"
    // and c.txt stays where it was.
    fs::create_directory_symlink(m_folder / "outside", m_folder / "TXT");
    EXPECT_FALSE(m_folderFiles.MoveFile(m_folder / "c.txt", m_folder / "TXT/c.txt"));
    EXPECT_FALSE(m_folder.Has("outside/c.txt"));
    EXPECT_EQ(m_folder.Read("c.txt"), "c.txt");
}

// The sub-folders held open stay few: sorting into more of them than the process may have
// descriptors open still moves every file.
TEST_F(FolderFilesTest, SortingIntoManySubFoldersNeverRunsOutOfDescriptors)
{
    // The soft limit drops to 200 only after the hold is taken, keeping the hard limit so it can
    // be raised again; 300 sub-folders then exceed it, and the limit is restored before the count
    // is checked.
    constexpr int kSubFolders = 300;
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit lowered{200, limit.rlim_max};
    const std::unique_ptr<FolderHold> held = m_folderFiles.HoldFolder(m_folder.Path());
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    int moved = 0;
    for (int k = 0; k < kSubFolders; ++k) {
        const std::string name = "f." + std::to_string(k);
        m_folder.Put(name, name);
        fs::create_directory(m_folder / std::to_string(k));
        moved += m_folderFiles.MoveFile(m_folder / name, m_folder / std::to_string(k) / name);
    }
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    EXPECT_EQ(moved, kSubFolders);
}

TEST_F(FolderFilesTest, WhileAFolderIsHeldEveryPathNamesItsOwnFile)
{
    // The hold is taken with one, two or no trailing slashes; held2 begins with the same letters
    // as held and must still be found by its whole path, as must the file in held/sub.
    const std::string held = (m_folder / "held").native();
    for (const std::string& holdText : {held, held + "/", held + "//"}) {
        SCOPED_TRACE(holdText);
        fs::remove_all(m_folder / "held");
        fs::remove_all(m_folder / "held2");
        m_folder.Put("held/a", "a");
        m_folder.Put("held/d", "d");
        m_folder.Put("held/sub/b", "b");
        m_folder.Put("held2/c", "c");
        const std::unique_ptr<FolderHold> hold = m_folderFiles.HoldFolder(holdText);

        EXPECT_TRUE(m_folderFiles.MoveFile(m_folder / "held/a", m_folder / "held/sub/a"));
        EXPECT_TRUE(m_folderFiles.MoveFile(m_folder / "held2/c", m_folder / "held2/c2"));
        EXPECT_TRUE(m_folderFiles.DeleteFile(m_folder / "held/sub/b"));
        EXPECT_TRUE(m_folderFiles.SetFileTimes(m_folder / "held/d", std::nullopt, LocalTime{2001, 2, 3, 4, 5, 6},
                                               std::nullopt));
        EXPECT_TRUE(m_folderFiles.MoveFile(m_folder / "held/d", m_folder / "held/e"));

        EXPECT_EQ(m_folder.Read("held/sub/a"), "a");
        EXPECT_EQ(m_folder.Read("held2/c2"), "c");
        EXPECT_FALSE(m_folder.Has("held/sub/b"));
        EXPECT_EQ(m_folder.Read("held/e"), "d");
        EXPECT_FALSE(m_folder.Has("held/a") || m_folder.Has("held2/c") || m_folder.Has("held/d"));
    }
    // Without a hold the whole paths serve as before.
    EXPECT_TRUE(m_folderFiles.DeleteFile(m_folder / "held/e"));
    EXPECT_FALSE(m_folder.Has("held/e"));
}

} // namespace
} // namespace velmora
