/*
 * Exercises LinuxFileSystem against real files in a fresh temporary folder for each test. The
 * tests cover reading and writing bytes unchanged, and replacing a file so that failures,
 * uncommitted replacements and refused targets leave the old content and no other names. They also
 * cover keeping modes, owners and links, and the folder and existence checks. StartFileReplacement
 * is tested through its Append and Commit steps, and RemoveLeftoverTemporaries through a set of
 * file names. DocumentsFolder is tested by pointing HOME and XDG_CONFIG_HOME into the temporary
 * folder with ScopedEnvironment and writing user-dirs.dirs files there. Most tests end by listing
 * a folder's names to show that nothing else was created.
 */
#include "platform/linux/linux_file_system.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <pwd.h>
#include <signal.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/folders.h"
#include "platform/linux/linux_file_replacement.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

/// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolderTest : public ::testing::Test
{
protected:
    // mkdtemp replaces the six X characters in place, which is why the pattern is a mutable
    // std::string whose buffer is passed; if it fails, the test stops before m_root is set.
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-fs-test-XXXXXX").native();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }

    // Owner permissions are added back on the root first, so remove_all can list and delete inside
    // it even if a test changed its mode; errors are ignored so that cleanup never fails a test.
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_root, ignored);
    }

    const fs::path& Root() const { return m_root; }

    // Writes through a separate LinuxFileSystem, so setup does not go through m_files; ASSERT in
    // this helper records a fatal failure but returns only from the helper, not from the calling
    // test.
    static void PutFile(const fs::path& file, const std::string& bytes)
    {
        ASSERT_TRUE(LinuxFileSystem().WriteFile(file, bytes));
    }

    /// The names in a folder, sorted.
    static std::vector<std::string> Names(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().native());
        }
        // directory_iterator gives no fixed order and never lists . or .., so the sorted result
        // can be compared with a literal vector.
        std::sort(names.begin(), names.end());
        return names;
    }

    LinuxFileSystem m_files;

private:
    fs::path m_root;
};

using LinuxFileSystemTest = TempFolderTest;

TEST_F(LinuxFileSystemTest, WriteThenReadGivesTheSameBytes)
{
    const fs::path file = Root() / "软件配置.ini";
    // sizeof counts the literal's terminating NUL, so passing the length minus one keeps the
    // embedded zero byte that a plain C-string constructor would stop at; the content also holds a
    // CR LF pair and bytes above 0x7F.
    static constexpr char kBytes[] = "[\xC6\xF4\xB6\xAF\xCF\xEE]\r\nzero\0byte\nend";
    const std::string bytes(kBytes, sizeof kBytes - 1);
    // Pins the length, so a change to the literal cannot shorten the content and still pass the
    // round trip.
    ASSERT_EQ(bytes.size(), 23U);
    ASSERT_TRUE(m_files.WriteFile(file, bytes));
    EXPECT_EQ(m_files.ReadFile(file), bytes);
}

TEST_F(LinuxFileSystemTest, EmptyContentGivesAnEmptyFile)
{
    const fs::path file = Root() / "empty";
    ASSERT_TRUE(m_files.WriteFile(file, ""));
    EXPECT_EQ(m_files.ReadFile(file), std::string());
    // Checks the size on disk as well as what ReadFile returns.
    EXPECT_EQ(fs::file_size(file), 0U);
}

TEST_F(LinuxFileSystemTest, LargeContentRoundTrips)
{
    // The content is 3145745 bytes with a pattern of period 251. An odd period never lines up with
    // a power-of-two buffer, so a chunk that is skipped or written twice changes the content. For
    // example, byte 9 is 279 % 251 = 28.
    std::string bytes(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 31 % 251);
    }
    const fs::path file = Root() / "large";
    ASSERT_TRUE(m_files.WriteFile(file, bytes));
    EXPECT_EQ(m_files.ReadFile(file), bytes);
}

// One buffer serves files of every size in turn: a smaller file after a larger one gives only
// its own bytes, and a file larger than the buffer so far is read whole.
TEST_F(LinuxFileSystemTest, ReadingIntoOneBufferGivesEachFileWhole)
{
    // 70000 then 3 shows that a smaller file does not keep the earlier tail, 0 is an empty file,
    // 300000 grows past every size so far, and 65536 is an exact power of two.
    const std::vector<std::size_t> sizes = {70000, 3, 0, 300000, 65536, 1};
    std::string buffer;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        std::string bytes(sizes[i], '\0');
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            // Adding i shifts the pattern for each file, so bytes left in the buffer from the
            // previous file would not match; for file 1, byte 0 is 31.
            bytes[at] = static_cast<char>((at + i) * 31 % 251);
        }
        const fs::path file = Root() / ("file" + std::to_string(i));
        PutFile(file, bytes);
        // The returned view refers to the reused buffer, so it is compared before the next read
        // overwrites it.
        EXPECT_EQ(m_files.ReadFileInto(file, buffer), std::optional<std::string_view>(bytes));
    }
    // A missing file and a folder both give nullopt rather than an empty view.
    EXPECT_EQ(m_files.ReadFileInto(Root() / "missing", buffer), std::nullopt);
    EXPECT_EQ(m_files.ReadFileInto(Root(), buffer), std::nullopt);
}

TEST_F(LinuxFileSystemTest, AContentWrittenInPiecesTakesTheFilesPlaceOnlyWhenCommitted)
{
    const fs::path file = Root() / "summary.txt";
    PutFile(file, "old");
    // A non-default mode shows whether Commit carries the old file's permission bits over to the
    // new content.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const std::unique_ptr<FileReplacement> replacement = StartFileReplacement(file, LinkRule::FollowAnywhere, false);
    ASSERT_NE(replacement, nullptr);
    ASSERT_TRUE(replacement->Append("first, "));
    // An empty piece is accepted and adds nothing.
    ASSERT_TRUE(replacement->Append(""));
    ASSERT_TRUE(replacement->Append(std::string(100000, 'x')));
    // Until Commit, appended content is not visible at the file's path.
    EXPECT_EQ(m_files.ReadFile(file), "old");

    ASSERT_TRUE(replacement->Commit());
    EXPECT_EQ(m_files.ReadFile(file), "first, " + std::string(100000, 'x'));
    // Only the target name remains, so no temporary name is left beside it.
    EXPECT_EQ(Names(Root()), std::vector<std::string>{"summary.txt"});
    struct stat info
    {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Masking with 07777 drops the file-type bits of st_mode and keeps the permission, setuid,
    // setgid and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640U);
}

TEST_F(LinuxFileSystemTest, AContentInPiecesThatIsNeverCommittedLeavesNoTrace)
{
    const fs::path file = Root() / "summary.txt";
    PutFile(file, "old");
    {
        const std::unique_ptr<FileReplacement> replacement =
            StartFileReplacement(file, LinkRule::FollowAnywhere, false);
        ASSERT_NE(replacement, nullptr);
        ASSERT_TRUE(replacement->Append("new"));
    }
    EXPECT_EQ(m_files.ReadFile(file), "old");
    EXPECT_EQ(Names(Root()), std::vector<std::string>{"summary.txt"});
    // Starting returns nullptr at once when the parent folder is missing or the path is empty.
    EXPECT_EQ(StartFileReplacement(Root() / "missing" / "a.txt", LinkRule::FollowAnywhere, false), nullptr);
    EXPECT_EQ(StartFileReplacement(fs::path(), LinkRule::FollowAnywhere, false), nullptr);
}

TEST_F(LinuxFileSystemTest, ReplacingLeavesOnlyTheNewContentAndNoTemporaryFiles)
{
    const fs::path file = Root() / "a.ini";
    // The first content is longer than the second, so a rewrite that did not shorten the file
    // would leave its tail behind.
    ASSERT_TRUE(m_files.WriteFile(file, "first content, rather long\r\n"));
    ASSERT_TRUE(m_files.WriteFile(file, "second"));
    EXPECT_EQ(m_files.ReadFile(file), "second");
    EXPECT_EQ(Names(Root()), std::vector<std::string>{"a.ini"});
}

TEST_F(LinuxFileSystemTest, WriteIntoAMissingFolderFailsAndCreatesNothing)
{
    // No folder along the path is created for the write.
    EXPECT_FALSE(m_files.WriteFile(Root() / "missing" / "deeper" / "a.ini", "x"));
    EXPECT_FALSE(fs::exists(Root() / "missing"));
    EXPECT_TRUE(Names(Root()).empty());
}

TEST_F(LinuxFileSystemTest, WriteBelowARegularFileFails)
{
    PutFile(Root() / "file", "content");
    // A regular file used as a parent folder makes the write fail, and that file keeps its
    // content.
    EXPECT_FALSE(m_files.WriteFile(Root() / "file" / "child", "x"));
    EXPECT_EQ(m_files.ReadFile(Root() / "file"), "content");
    EXPECT_EQ(Names(Root()), std::vector<std::string>{"file"});
}

TEST_F(LinuxFileSystemTest, WriteOntoAFolderFailsAndLeavesNoTemporaryFile)
{
    fs::create_directory(Root() / "folder");
    PutFile(Root() / "folder" / "inside", "kept");
    // The folder is not replaced by a file: the folder and its file survive, and Names shows no
    // temporary beside it.
    EXPECT_FALSE(m_files.WriteFile(Root() / "folder", "x"));
    EXPECT_TRUE(fs::is_directory(Root() / "folder"));
    EXPECT_EQ(m_files.ReadFile(Root() / "folder" / "inside"), "kept");
    EXPECT_EQ(Names(Root()), std::vector<std::string>{"folder"});
}

// A write that fails half-way (here: the file size limit, which binds root as well, standing in
// for a full disk) leaves the old content whole and removes its temporary file.
TEST_F(LinuxFileSystemTest, FailedWriteKeepsTheOldContent)
{
    const fs::path file = Root() / "settings.ini";
    PutFile(file, "old content");

    // One MiB is far above the 4096-byte limit set below, so the write runs into the limit after
    // opening rather than at open.
    const std::string bytes(1024 * 1024, 'n');
    // The whole limit is saved, so both the soft and hard values can be put back.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore
    {};
    struct sigaction savedAction
    {};
    ignore.sa_handler = SIG_IGN;
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; ignoring the
    // signal makes the write fail with EFBIG instead.
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &savedAction), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, which needs no privilege and can be raised back to the saved
    // value.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    // The result is kept and checked only after the limit is restored, so a failing assertion
    // cannot leave gtest's output and later tests under the 4096-byte limit.
    const bool written = m_files.WriteFile(file, bytes);

    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &savedAction, nullptr);

    EXPECT_FALSE(written);
    EXPECT_EQ(m_files.ReadFile(file), "old content");
    EXPECT_EQ(Names(Root()), std::vector<std::string>{"settings.ini"});
}

TEST_F(LinuxFileSystemTest, ReplacingKeepsThePermissionBits)
{
    const fs::path file = Root() / "private.ini";
    PutFile(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(m_files.WriteFile(file, "new"));
    struct stat info
    {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640U);
}

TEST_F(LinuxFileSystemTest, NewFileGetsTheUsualModeForTheUmask)
{
    // umask returns the previous mask, which is restored right after the write. A new file's mode
    // is 0666 with the mask's bits cleared: 0666 & ~027 = 0640.
    const mode_t mask = ::umask(027);
    const fs::path file = Root() / "new.ini";
    const bool written = m_files.WriteFile(file, "x");
    ::umask(mask);
    ASSERT_TRUE(written);
    struct stat info
    {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640U);
}

TEST_F(LinuxFileSystemTest, WritingThroughASymbolicLinkReplacesTheLinkedFile)
{
    fs::create_directory(Root() / "real");
    PutFile(Root() / "real" / "a.ini", "old");
    // The link's target is relative, so it resolves against the link's own folder, Root().
    fs::create_symlink("real/a.ini", Root() / "link.ini");
    ASSERT_TRUE(m_files.WriteFile(Root() / "link.ini", "new"));
    // The link itself is kept, the linked file gets the content, and no temporary stays beside
    // that file.
    EXPECT_TRUE(fs::is_symlink(Root() / "link.ini"));
    EXPECT_EQ(m_files.ReadFile(Root() / "real" / "a.ini"), "new");
    EXPECT_EQ(Names(Root() / "real"), std::vector<std::string>{"a.ini"});
}

TEST_F(LinuxFileSystemTest, ReadingAFolderOrAMissingFileGivesNothing)
{
    EXPECT_EQ(m_files.ReadFile(Root()), std::nullopt);
    EXPECT_EQ(m_files.ReadFile(Root() / "missing"), std::nullopt);
    // Both a path below a missing folder and the empty path give nullopt.
    EXPECT_EQ(m_files.ReadFile(Root() / "missing" / "child"), std::nullopt);
    EXPECT_EQ(m_files.ReadFile(fs::path()), std::nullopt);
}

// A FIFO without a writer would hold an open for reading forever, and a device can give bytes
// without end: neither is a file of the program's, so both read as missing, at once.
TEST_F(LinuxFileSystemTest, AFifoOrADeviceReadsAsMissingAndIsNeverWritten)
{
    // The .ini name shows that a FIFO is refused by its type, whatever it is called.
    ASSERT_EQ(::mkfifo((Root() / "fifo.ini").c_str(), 0644), 0);
    // A symbolic link to a character device, so the refusal applies to the link's target.
    fs::create_symlink("/dev/zero", Root() / "zero.ini");
    for (const char* name : {"fifo.ini", "zero.ini"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m_files.ReadFile(Root() / name), std::nullopt);
        EXPECT_FALSE(m_files.WriteFile(Root() / name, "x"));
    }
    struct stat info
    {};
    // lstat looks at the FIFO entry itself; it must still be a FIFO, so the refused write did not
    // put a regular file in its place.
    ASSERT_EQ(::lstat((Root() / "fifo.ini").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(fs::is_symlink(Root() / "zero.ini"));
}

// A file without any write bit is read-only, for root too; one with a second link, or of another
// owner, is written in place and so stays the same file.
TEST_F(LinuxFileSystemTest, ARewrittenFileStaysTheSameFileOrIsRefused)
{
    PutFile(Root() / "read-only.ini", "old");
    // With no write bits at all the write is refused and the content stays.
    ASSERT_EQ(::chmod((Root() / "read-only.ini").c_str(), 0444), 0);
    EXPECT_FALSE(m_files.WriteFile(Root() / "read-only.ini", "new"));
    EXPECT_EQ(m_files.ReadFile(Root() / "read-only.ini"), "old");

    PutFile(Root() / "linked.ini", "old");
    // A second hard link to the same inode: writing in place keeps both names on one file, so the
    // new content shows through the other name.
    fs::create_hard_link(Root() / "linked.ini", Root() / "second-name");
    PutFile(Root() / "theirs.ini", "old");
    // Changing a file's owner to another user needs the privilege to do so, so this test expects
    // to run with it.
    ASSERT_EQ(::chown((Root() / "theirs.ini").c_str(), 65534, 65534), 0);
    struct stat before
    {};
    ASSERT_EQ(::stat((Root() / "theirs.ini").c_str(), &before), 0);

    // The new content here is longer than the old, and the one below is shorter, so writing in
    // place must both extend and truncate.
    EXPECT_TRUE(m_files.WriteFile(Root() / "linked.ini", "new and longer"));
    EXPECT_EQ(m_files.ReadFile(Root() / "second-name"), "new and longer");
    EXPECT_TRUE(m_files.WriteFile(Root() / "theirs.ini", "n"));
    EXPECT_EQ(m_files.ReadFile(Root() / "theirs.ini"), "n");
    struct stat after
    {};
    ASSERT_EQ(::stat((Root() / "theirs.ini").c_str(), &after), 0);
    // The same inode and owner show that the file was rewritten in place rather than replaced by a
    // new file owned by the writer.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 65534u);
    // No temporary names are left beside the four files.
    EXPECT_EQ(Names(Root()), (std::vector<std::string>{"linked.ini", "read-only.ini", "second-name", "theirs.ini"}));
}

// Only the program's own temporary names are removed, and only those whose process is gone:
// another process may be saving right now.
TEST_F(LinuxFileSystemTest, LeftoverTemporariesOfEndedProcessesAreRemoved)
{
    // A file name, and whether RemoveLeftoverTemporaries should delete it.
    struct Case
    {
        std::string name;
        bool removed;
    };
    // The getppid entry names a process that is alive while the test runs; the last three names
    // lack the leading dot, lack the dash after the prefix, or are unrelated.
    const std::vector<Case> cases = {
        {".velmora-tmp-999999999-aB3xYz", true},                            // a process long gone
        {".velmora-tmp-Qw12er", true},                                      // named before the process id
        {".velmora-tmp-" + std::to_string(::getpid()) + "-abcdef", true},   // this process saves nothing now
        {".velmora-tmp-" + std::to_string(::getppid()) + "-abcdef", false}, // a running process
        {"velmora-tmp-x", false},
        {".velmora-tmpx", false},
        {"备忘.ini", false},
    };
    for (const Case& test : cases)
        PutFile(Root() / test.name, "x");
    // A folder with the prefix must survive: only files are removed.
    fs::create_directory(Root() / ".velmora-tmp-folder");

    m_files.RemoveLeftoverTemporaries(Root(), {});
    for (const Case& test : cases)
        EXPECT_EQ(fs::exists(Root() / test.name), !test.removed) << test.name;
    EXPECT_TRUE(fs::is_directory(Root() / ".velmora-tmp-folder"));
    // Nothing is asserted here; the call just has to return.
    m_files.RemoveLeftoverTemporaries(fs::path(), {}); // never the working folder
}

TEST_F(LinuxFileSystemTest, EmptyPathIsNeitherWrittenNorAFolder)
{
    EXPECT_FALSE(m_files.WriteFile(fs::path(), "x"));
    // The empty path counts as no folder, and EnsureFolder reports failure for it.
    EXPECT_FALSE(m_files.IsFolder(fs::path()));
    EXPECT_FALSE(m_files.EnsureFolder(fs::path()));
}

TEST_F(LinuxFileSystemTest, IsFolderIsTrueOnlyForExistingFolders)
{
    PutFile(Root() / "file", "x");
    fs::create_directory(Root() / "folder");
    // The link's target is relative to Root(), and IsFolder follows it to the folder.
    fs::create_directory_symlink("folder", Root() / "folder-link");
    EXPECT_TRUE(m_files.IsFolder(Root()));
    EXPECT_TRUE(m_files.IsFolder(Root() / "folder"));
    EXPECT_TRUE(m_files.IsFolder(Root() / "folder-link"));
    EXPECT_FALSE(m_files.IsFolder(Root() / "file"));
    EXPECT_FALSE(m_files.IsFolder(Root() / "missing"));
}

TEST_F(LinuxFileSystemTest, ExistsForFilesFoldersAndDanglingLinks)
{
    PutFile(Root() / "file", "x");
    // A link to a missing name: Exists reports the link itself and does not require its target.
    fs::create_symlink("missing", Root() / "dangling");
    EXPECT_TRUE(m_files.Exists(Root() / "file"));
    EXPECT_TRUE(m_files.Exists(Root()));
    EXPECT_TRUE(m_files.Exists(Root() / "dangling"));
    EXPECT_FALSE(m_files.Exists(Root() / "missing"));
    EXPECT_FALSE(m_files.Exists(fs::path()));
}

TEST_F(LinuxFileSystemTest, EnsureFolderCreatesEveryMissingFolder)
{
    // Three levels, none of which exists yet.
    const fs::path folder = Root() / "a" / "b" / "Tarvik";
    EXPECT_TRUE(m_files.EnsureFolder(folder));
    EXPECT_TRUE(fs::is_directory(folder));
    // A second call on an existing folder still succeeds.
    EXPECT_TRUE(m_files.EnsureFolder(folder)); // already there
}

TEST_F(LinuxFileSystemTest, EnsureFolderWithAndWithoutTrailingSeparatorCreatesTheSameFolders)
{
    const fs::path without = Root() / "one" / "two";
    // Appending an empty element adds a trailing separator, which the ASSERT below confirms.
    const fs::path with = Root() / "three" / "two" / "";
    ASSERT_EQ(with.native().back(), '/');
    EXPECT_TRUE(m_files.EnsureFolder(without));
    EXPECT_TRUE(m_files.EnsureFolder(with));
    EXPECT_TRUE(fs::is_directory(Root() / "one" / "two"));
    EXPECT_TRUE(fs::is_directory(Root() / "three" / "two"));
    EXPECT_EQ(Names(Root() / "one"), std::vector<std::string>{"two"});
    EXPECT_EQ(Names(Root() / "three"), std::vector<std::string>{"two"});
    // Nothing is created inside the last folder because of the trailing separator.
    EXPECT_TRUE(Names(Root() / "three" / "two").empty());
}

TEST_F(LinuxFileSystemTest, EnsureFolderFailsWhereAFileStands)
{
    PutFile(Root() / "file", "x");
    // Both a file at the path and a file along the way make it fail, and the file keeps its
    // content.
    EXPECT_FALSE(m_files.EnsureFolder(Root() / "file"));
    EXPECT_FALSE(m_files.EnsureFolder(Root() / "file" / "below"));
    EXPECT_EQ(m_files.ReadFile(Root() / "file"), "x");
}

// --- DocumentsFolder -------------------------------------------------------------------------

/// Sets or unsets an environment variable for one test and restores it afterwards.
class ScopedEnvironment
{
public:
    // The old value is read before Set changes it; a variable that was not set leaves m_old empty,
    // so the destructor unsets it again.
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        Set(value);
    }
    // Copying is deleted so that only one object restores the variable.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() { Set(m_old); }

private:
    // setenv's last argument 1 overwrites an existing value; nullopt removes the variable instead.
    void Set(const std::optional<std::string>& value)
    {
        if (value) {
            ::setenv(m_name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
    }

    std::string m_name;
    std::optional<std::string> m_old;
};

class DocumentsFolderTest : public TempFolderTest
{
protected:
    // Each test gets home/.config inside the temporary root, with no user-dirs.dirs until a test
    // writes one.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_home = Root() / "home";
        fs::create_directories(m_home / ".config");
    }

    // Creates the folder if needed; calling it again replaces the file, which one test relies on
    // to change the entry.
    void WriteUserDirs(const fs::path& configFolder, const std::string& content)
    {
        fs::create_directories(configFolder);
        PutFile(configFolder / "user-dirs.dirs", content);
    }

    fs::path m_home;
};

TEST_F(DocumentsFolderTest, WithoutUserDirsFileItIsDocumentsInHome)
{
    ScopedEnvironment home("HOME", m_home.native());
    // With XDG_CONFIG_HOME unset, the lookup goes to home/.config, which has no user-dirs.dirs
    // here.
    ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(DocumentsFolder(), m_home / "Documents");
    EXPECT_FALSE(fs::exists(m_home / "Documents")); // not created
}

TEST_F(DocumentsFolderTest, ReadsTheHomeRelativeEntryOfUserDirs)
{
    // Only the documents entry is used; the other keys and the comment line are skipped.
    WriteUserDirs(m_home / ".config", "# This file is written by xdg-user-dirs-update\n"
                                      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                      "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                                      "XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    ScopedEnvironment home("HOME", m_home.native());
    ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(DocumentsFolder(), m_home / "Dokumente");
    EXPECT_FALSE(fs::exists(m_home / "Dokumente"));
}

TEST_F(DocumentsFolderTest, ReadsAnAbsoluteEntryFromXdgConfigHome)
{
    const fs::path config = Root() / "config";
    // Covers a commented-out entry, spaces around the key and the equals sign, CR LF endings, a
    // comment after the quoted value, and a trailing slash, which is dropped from the result.
    WriteUserDirs(config, "#XDG_DOCUMENTS_DIR=\"/commented/out\"\r\n"
                          "  XDG_DOCUMENTS_DIR = \"/srv/文档/\"  # trailing comment\r\n");
    // Present but unused, because XDG_CONFIG_HOME takes its place.
    WriteUserDirs(m_home / ".config", "XDG_DOCUMENTS_DIR=\"$HOME/not-this-one\"\n");
    ScopedEnvironment home("HOME", m_home.native());
    ScopedEnvironment configHome("XDG_CONFIG_HOME", config.native());
    EXPECT_EQ(DocumentsFolder(), fs::path("/srv/文档"));
}

TEST_F(DocumentsFolderTest, UnquotedValuesBracedHomeAndEscapesAreRead)
{
    ScopedEnvironment home("HOME", m_home.native());
    ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);

    WriteUserDirs(m_home / ".config", "XDG_DOCUMENTS_DIR=$HOME/Docs\n");
    EXPECT_EQ(DocumentsFolder(), m_home / "Docs");

    // ${HOME} is expanded like $HOME, and backslash-escaped quotes become plain quotes.
    WriteUserDirs(m_home / ".config", "XDG_DOCUMENTS_DIR=\"${HOME}/My \\\"Docs\\\"\"\n");
    EXPECT_EQ(DocumentsFolder(), m_home / "My \"Docs\"");
}

TEST_F(DocumentsFolderTest, TheLastValidEntryWinsAndInvalidOnesAreSkipped)
{
    // The invalid entries are a relative path, $HOMEWORK (which is not $HOME followed by a slash),
    // the DIRS key and an unterminated quote, so the second entry is the last valid one.
    WriteUserDirs(m_home / ".config", "XDG_DOCUMENTS_DIR=\"$HOME/first\"\n"
                                      "XDG_DOCUMENTS_DIR=\"$HOME/second\"\n"
                                      "XDG_DOCUMENTS_DIR=\"relative/path\"\n"
                                      "XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n"
                                      "XDG_DOCUMENTS_DIRS=\"/other\"\n"
                                      "XDG_DOCUMENTS_DIR=\"/unterminated\n");
    ScopedEnvironment home("HOME", m_home.native());
    ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(DocumentsFolder(), m_home / "second");
}

TEST_F(DocumentsFolderTest, OnlyInvalidEntriesFallBackToDocumentsInHome)
{
    // A value that is neither absolute nor under $HOME is rejected, leaving the default.
    WriteUserDirs(m_home / ".config", "XDG_DOCUMENTS_DIR=\"Documents\"\n");
    ScopedEnvironment home("HOME", m_home.native());
    ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(DocumentsFolder(), m_home / "Documents");
}

TEST_F(DocumentsFolderTest, ARelativeXdgConfigHomeIsIgnored)
{
    WriteUserDirs(m_home / ".config", "XDG_DOCUMENTS_DIR=\"$HOME/FromHome\"\n");
    ScopedEnvironment home("HOME", m_home.native());
    // A relative XDG_CONFIG_HOME is treated as unset, so home/.config is read.
    ScopedEnvironment config("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(DocumentsFolder(), m_home / "FromHome");
}

TEST_F(DocumentsFolderTest, WithoutHomeThePasswordEntryGivesTheHomeFolder)
{
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    const std::string passwordHome = entry->pw_dir;
    ASSERT_FALSE(passwordHome.empty());

    // An existing but empty config folder, so no entry is found there and only the home folder
    // matters.
    const fs::path config = Root() / "empty-config";
    fs::create_directories(config);
    // With HOME unset, the home folder comes from the user's passwd entry.
    ScopedEnvironment home("HOME", std::nullopt);
    ScopedEnvironment configHome("XDG_CONFIG_HOME", config.native());
    // A home of / gives /Documents, not //Documents.
    const std::string expected = passwordHome == "/" ? "/Documents" : passwordHome + "/Documents";
    EXPECT_EQ(DocumentsFolder(), fs::path(expected));
}

} // namespace
} // namespace velmora
