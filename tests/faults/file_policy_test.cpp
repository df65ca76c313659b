// Every writer of the program run as an ordinary user (not root) on real folders that hold
// read-only files, files of another owner, hard links, set-group-ID files, extended attributes and
// access-control lists, FIFOs and links leading in and out of the folder. Each case is set up by
// root, acted out by the user in a child process (this test program again, under setpriv), and
// then checked by root: a file the user may not write stays as it was, a file stays the same file
// (owner, mode, links, attributes), nothing outside the chosen folder changes and nothing blocks.
#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "batch/batch_engine.h"
#include "batch/journaled_run.h"
#include "batch/run_undo.h"
#include "core/ini_file.h"
#include "memo/memo_file.h"
#include "platform/linux/linux_file_system.h"
#include "platform/linux/linux_folder_files.h"
#include "scheduler/execution_file.h"
#include "scratch_folder.h"
#include "support/file_bytes.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The uid and gid of the ordinary user. They must match the --reuid and --regid given to setpriv
// in ActAsUser.
constexpr uid_t kUser = 65534;
// Seconds since the epoch, set as both access and modification time. The checks compare tv_sec
// with it to tell whether a time was changed.
constexpr std::time_t kOldStamp = 1000000000;
// These carry the case index and the scene root from the root process to the user's child, which
// finds them in its environment.
constexpr const char* kCaseVariable = "VELMORA_POLICY_CASE";
constexpr const char* kSceneVariable = "VELMORA_POLICY_SCENE";

/// The folders of one case: the batch folder chosen by the user, a folder outside it, and the
/// user's home with its data folder. All belong to the user.
struct Scene
{
    // A fresh scratch folder per case, owned by root with mode 0755. Everything the cases touch
    // lies below it.
    fs::path root;
    fs::path in() const { return root / "in"; }
    fs::path out() const { return root / "out"; }
    fs::path home() const { return root / "home"; }
    // Where the cases put the program's own settings, memo and execution files.
    fs::path data() const { return home() / "Documents" / "Tarvik"; }
};

// chown comes before chmod because a chown on a regular file can clear its set-user-ID and
// set-group-ID bits. The later chmod keeps a mode such as 02775 whole. A failed ASSERT returns
// from Put only.
void Put(const fs::path& file, const std::string& bytes, mode_t mode = 0644, uid_t owner = kUser, gid_t group = kUser)
{
    WriteBytes(file, bytes);
    ASSERT_EQ(::chown(file.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
}

// lchown sets the owner of the link itself, not of its target, which may not even exist
// (missing.dat below).
void Link(const std::string& target, const fs::path& link)
{
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), kUser, kUser), 0);
}

void Fifo(const fs::path& file)
{
    // The umask may reduce the FIFO's 0666. It is then given to the user like the other files.
    ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);
    ASSERT_EQ(::chown(file.c_str(), kUser, kUser), 0);
}

void Stamp(const fs::path& file)
{
    // Sets both access and modification time. Flags 0 means a symbolic link would be followed.
    const timespec times[2] = {{kOldStamp, 0}, {kOldStamp, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

struct stat StatOf(const fs::path& file)
{
    // lstat reports a link itself, not its target, so the checks on links and FIFOs see what is in
    // the folder.
    struct stat info
    {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return info;
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Discards progress; no case here checks counts.
class NoProgress final : public BatchProgress
{
public:
    void PumpMessages() override {}
    void Progress(int, int) override {}
};

// Each run builds its own real file system objects, as one batch started from the program would.
void RunBatchIn(const fs::path& folder, BatchMode mode, const std::string& type, const std::string& third = {},
                const std::string& fourth = {})
{
    LinuxFileSystem files;
    LinuxFolderFiles folderFiles;
    NoProgress progress;
    BatchTools tools{files, folderFiles, progress};
    RunBatch(BatchInputs{mode, folder.string(), type, third, fourth}, tools);
}

void Replace(const Scene& scene)
{
    RunBatchIn(scene.in(), BatchMode::ReplaceContent, "txt", "old", "new");
}

// The modification time given to FileTimes runs as their fourth input.
const std::string kModified = "2001-02-03 04:05:06";

struct Case
{
    // Shown in the trace and in the message when a case is left out.
    const char* what;
    /// As root; false when the file system cannot hold what the case needs.
    std::function<bool(const Scene&)> setUp;
    /// As the user, in a child process.
    std::function<void(const Scene&)> act;
    /// As root, afterwards.
    std::function<void(const Scene&)> check;
};

// Gives the file a user extended attribute and an access list with a named entry for uid 0. It
// returns false when the file system refuses either one, and the case is then left out.
bool SetAttributeAndAccessList(const fs::path& file)
{
    if (::setxattr(file.c_str(), "user.velmora", "kept", 4, 0) != 0)
        return false;
    // The named entry u:0:r-- is what the check looks for after the replacement.
    acl_t list = acl_from_text("u::rw-,u:0:r--,g::r--,m::rw-,o::r--");
    const bool set = list != nullptr && acl_set_file(file.c_str(), ACL_TYPE_ACCESS, list) == 0;
    acl_free(list);
    return set;
}

std::string AccessListText(const fs::path& file)
{
    acl_t list = acl_get_file(file.c_str(), ACL_TYPE_ACCESS);
    if (list == nullptr)
        return {};
    // Abbreviated entries with numeric ids give text such as "u:0:r--", the form the checks search
    // for. When no list can be read the result is empty.
    char* text = acl_to_any_text(list, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
    std::string result = text != nullptr ? text : "";
    acl_free(text);
    acl_free(list);
    return result;
}

const std::vector<Case>& Cases()
{
    // Built once and in the same order in both processes, so an index passed to the child names
    // the same case there.
    static const std::vector<Case> cases = {
        {"a read-only file keeps its content under replacement; a writable one changes",
         [](const Scene& s) {
             // 0444 leaves even the owner without write permission. The replacement must not get
             // round it by changing the mode.
             Put(s.in() / "ro.txt", "old text", 0444);
             Put(s.in() / "rw.txt", "old text");
             return true;
         },
         Replace,
         [](const Scene& s) {
             EXPECT_EQ(ReadBytes(s.in() / "ro.txt"), "old text");
             EXPECT_EQ(ReadBytes(s.in() / "rw.txt"), "new text");
         }},
        {"generation passes over a read-only file and makes the others",
         [](const Scene& s) {
             Put(s.in() / "1.txt", "was", 0444);
             return true;
         },
         [](const Scene& s) { RunBatchIn(s.in(), BatchMode::Generate, "txt", "2", "content"); },
         [](const Scene& s) {
             EXPECT_EQ(ReadBytes(s.in() / "1.txt"), "was");
             EXPECT_EQ(ReadBytes(s.in() / "2.txt"), "content");
         }},
        {"a merge keeps a read-only summary",
         [](const Scene& s) {
             // A read-only summary already present must not be replaced by the merge.
             Put(s.in() / "汇总.txt", "old summary", 0444);
             Put(s.in() / "a.txt", "A");
             return true;
         },
         [](const Scene& s) { RunBatchIn(s.in(), BatchMode::Merge, "txt"); },
         [](const Scene& s) { EXPECT_EQ(ReadBytes(s.in() / "汇总.txt"), "old summary"); }},
        {"a split keeps a read-only key file and makes the others the user's own",
         [](const Scene& s) {
             Put(s.in() / "doc.txt", "K a\r\nL b\r\n");
             Put(s.in() / "K.TXT", "before\r\n", 0444);
             return true;
         },
         [](const Scene& s) { RunBatchIn((s.in() / "doc.txt"), BatchMode::Split, ""); },
         [](const Scene& s) {
             EXPECT_EQ(ReadBytes(s.in() / "K.TXT"), "before\r\n");
             EXPECT_EQ(ReadBytes(s.in() / "L.TXT"), "L\r\nb\r\n");
             // The umask is read by setting and restoring it. The child inherited this process's
             // umask through fork and exec, so a new file there got 0666 less it; for example,
             // umask 022 gives 0644.
             const mode_t mask = ::umask(0);
             ::umask(mask);
             EXPECT_EQ(StatOf(s.in() / "L.TXT").st_uid, kUser);
             EXPECT_EQ(StatOf(s.in() / "L.TXT").st_mode & 07777, 0666 & ~mask);
         }},
        {"a read-only file keeps its times, a writable one takes the new ones",
         [](const Scene& s) {
             Put(s.in() / "ro.txt", "x", 0444);
             Put(s.in() / "rw.txt", "x");
             Stamp(s.in() / "ro.txt");
             Stamp(s.in() / "rw.txt");
             return true;
         },
         [](const Scene& s) { RunBatchIn(s.in(), BatchMode::FileTimes, "", kModified); },
         [](const Scene& s) {
             EXPECT_EQ(StatOf(s.in() / "ro.txt").st_mtim.tv_sec, kOldStamp);
             EXPECT_NE(StatOf(s.in() / "rw.txt").st_mtim.tv_sec, kOldStamp);
         }},
        {"deletion keeps a read-only file",
         [](const Scene& s) {
             Put(s.in() / "ro.txt", "x", 0444);
             Put(s.in() / "rw.txt", "x");
             return true;
         },
         [](const Scene& s) { RunBatchIn(s.in(), BatchMode::Delete, "txt"); },
         [](const Scene& s) { EXPECT_EQ(Names(s.in()), std::vector<std::string>{"ro.txt"}); }},
        {"a file of another owner is rewritten in place when the user may write it, and keeps its owner",
         [](const Scene& s) {
             // Owner and group are root. shared.txt (0666) is still writable by the user,
             // theirs.txt (0644) is not.
             Put(s.in() / "shared.txt", "old text", 0666, 0, 0);
             Put(s.in() / "theirs.txt", "old text", 0644, 0, 0);
             return true;
         },
         Replace,
         [](const Scene& s) {
             EXPECT_EQ(ReadBytes(s.in() / "shared.txt"), "new text");
             EXPECT_EQ(StatOf(s.in() / "shared.txt").st_uid, 0u);
             EXPECT_EQ(StatOf(s.in() / "shared.txt").st_gid, 0u);
             EXPECT_EQ(StatOf(s.in() / "shared.txt").st_mode & 07777, 0666u);
             EXPECT_EQ(ReadBytes(s.in() / "theirs.txt"), "old text");
         }},
        {"writable files in a folder that takes no new file are rewritten in place by every content mode",
         [](const Scene& s) {
             Put(s.in() / "a.txt", "old text");
             Put(s.in() / "1.txt", "was");
             Put(s.in() / "doc.txt", "K a\r\nN b\r\n"); // N.TXT would be new
             Put(s.in() / "K.TXT", "before\r\n");
             Put(s.in() / "汇总.txt", "old summary");
             // 0555 stops the user making any new file in the folder, so no temporary file can sit
             // beside a target. If the chmod fails the case is left out.
             return ::chmod(s.in().c_str(), 0555) == 0;
         },
         [](const Scene& s) {
             // The merge runs last so that its summary holds the outputs of the steps before it:
             // "content" from generation and "new text" from the replacement.
             RunBatchIn(s.in(), BatchMode::Generate, "txt", "1", "content");
             RunBatchIn(s.in() / "doc.txt", BatchMode::Split, "");
             Replace(s);
             RunBatchIn(s.in(), BatchMode::Merge, "txt");
         },
         [](const Scene& s) {
             EXPECT_EQ(ReadBytes(s.in() / "1.txt"), "content");
             EXPECT_EQ(ReadBytes(s.in() / "K.TXT"), "before\r\nK\r\na\r\n");
             EXPECT_EQ(ReadBytes(s.in() / "a.txt"), "new text");
             const std::string summary = ReadBytes(s.in() / "汇总.txt");
             EXPECT_NE(summary.find("new text"), std::string::npos) << summary;
             EXPECT_NE(summary.find("content"), std::string::npos) << summary;
             // No N.TXT appears: the split could add to the existing K.TXT in place, but could not
             // create a new key file.
             EXPECT_EQ(Names(s.in()), (std::vector<std::string>{"1.txt", "K.TXT", "a.txt", "doc.txt", "汇总.txt"}));
         }},
        {"a file with a second hard link stays one file: both names see the new content",
         [](const Scene& s) {
             Put(s.in() / "a.txt", "old text");
             // The second name lies in out, outside the batch folder. Replacement must keep the
             // one inode so this name sees the change.
             fs::create_hard_link(s.in() / "a.txt", s.out() / "a-link");
             return true;
         },
         Replace,
         [](const Scene& s) {
             EXPECT_EQ(ReadBytes(s.out() / "a-link"), "new text");
             EXPECT_EQ(StatOf(s.in() / "a.txt").st_ino, StatOf(s.out() / "a-link").st_ino);
             EXPECT_EQ(StatOf(s.in() / "a.txt").st_nlink, 2u);
         }},
        {"a set-group-ID file keeps every mode bit",
         [](const Scene& s) {
             // Set-group-ID plus group write and execute; it survives the setup because Put calls
             // chmod after chown.
             Put(s.in() / "sg.txt", "old text", 02775);
             return true;
         },
         Replace,
         [](const Scene& s) {
             EXPECT_EQ(ReadBytes(s.in() / "sg.txt"), "new text");
             EXPECT_EQ(StatOf(s.in() / "sg.txt").st_mode & 07777, 02775u);
             EXPECT_EQ(StatOf(s.in() / "sg.txt").st_uid, kUser);
         }},
        {"extended attributes and the access-control list carry over",
         [](const Scene& s) {
             Put(s.in() / "x.txt", "old text", 0664);
             return SetAttributeAndAccessList(s.in() / "x.txt");
         },
         Replace,
         [](const Scene& s) {
             const fs::path file = s.in() / "x.txt";
             EXPECT_EQ(ReadBytes(file), "new text");
             char value[16] = {};
             EXPECT_EQ(::getxattr(file.c_str(), "user.velmora", value, sizeof value), 4);
             EXPECT_STREQ(value, "kept");
             EXPECT_NE(AccessListText(file).find("u:0:r--"), std::string::npos) << AccessListText(file);
         }},
        {"a file without an access-control list gets none from its folder's default one",
         [](const Scene& s) {
             Put(s.in() / "plain.txt", "old text", 0640);
             // A default list on the folder would be given to any new file made in it. A writer
             // that built its output as a new file there could pass those entries to the rewritten
             // file.
             acl_t list = acl_from_text("u::rwx,u:0:rwx,g::r-x,m::rwx,o::r-x");
             const bool set = list != nullptr && acl_set_file(s.in().c_str(), ACL_TYPE_DEFAULT, list) == 0;
             acl_free(list);
             return set;
         },
         Replace,
         [](const Scene& s) {
             const fs::path file = s.in() / "plain.txt";
             EXPECT_EQ(ReadBytes(file), "new text");
             // Only the three base entries remain, matching mode 0640, so no default entry reached
             // the file.
             EXPECT_EQ(AccessListText(file), "u::rw-,g::r--,o::---");
             EXPECT_EQ(StatOf(file).st_mode & 07777, 0640u);
         }},
        {"FIFOs among the sources are passed over: the merge and the replacement end, the FIFO stays",
         [](const Scene& s) {
             Put(s.in() / "a.txt", "A");
             // A FIFO with a source's name. Opening it for reading without a writer would wait,
             // which the 30-second limit would report as a blocked run.
             Fifo(s.in() / "p.txt");
             return true;
         },
         [](const Scene& s) {
             RunBatchIn(s.in(), BatchMode::Merge, "txt");
             Replace(s);
             RunBatchIn(s.in(), BatchMode::FileTimes, "", kModified);
         },
         [](const Scene& s) {
             // The summary holds A alone: nothing was read from the FIFO.
             EXPECT_EQ(ReadBytes(s.in() / "汇总.txt"), "A");
             EXPECT_TRUE(S_ISFIFO(StatOf(s.in() / "p.txt").st_mode));
         }},
        {"FIFOs where files are to be written stay FIFOs: generation, summary and key file",
         [](const Scene& s) {
             // FIFOs sit at the names the three modes write to: a generated file, the summary and
             // a key file.
             Fifo(s.in() / "1.txt");
             Fifo(s.in() / "汇总.txt");
             Fifo(s.in() / "K.TXT");
             Put(s.in() / "doc.txt", "K a\r\n");
             return true;
         },
         [](const Scene& s) {
             RunBatchIn(s.in(), BatchMode::Generate, "txt", "1", "content");
             RunBatchIn(s.in(), BatchMode::Merge, "txt");
             RunBatchIn(s.in() / "doc.txt", BatchMode::Split, "");
         },
         [](const Scene& s) {
             for (const char* name : {"1.txt", "汇总.txt", "K.TXT"})
                 EXPECT_TRUE(S_ISFIFO(StatOf(s.in() / name).st_mode)) << name;
         }},
        {"replacement follows a link inside the folder and never one leading out of it",
         [](const Scene& s) {
             fs::create_directory(s.in() / "sub");
             Put(s.in() / "sub" / "target.dat", "old text");
             Put(s.out() / "o.dat", "old text");
             // Relative link targets resolve from the folder holding the link, so in.txt reaches
             // in/sub/target.dat and out.txt reaches out/o.dat.
             Link("sub/target.dat", s.in() / "in.txt");
             Link("../out/o.dat", s.in() / "out.txt");
             return true;
         },
         Replace,
         [](const Scene& s) {
             EXPECT_EQ(ReadBytes(s.in() / "sub" / "target.dat"), "new text");
             EXPECT_EQ(ReadBytes(s.out() / "o.dat"), "old text");
             EXPECT_TRUE(fs::is_symlink(s.in() / "in.txt"));
             EXPECT_TRUE(fs::is_symlink(s.in() / "out.txt"));
         }},
        {"generation writes through a link inside the folder only",
         [](const Scene& s) {
             Put(s.out() / "o.dat", "old");
             Put(s.in() / "inner.dat", "x");
             Link("../out/o.dat", s.in() / "1.txt");
             Link("inner.dat", s.in() / "2.txt");
             // Its target is outside and does not exist. Generation must not create it, which the
             // check on out's names shows.
             Link("../out/missing.dat", s.in() / "3.txt");
             return true;
         },
         [](const Scene& s) { RunBatchIn(s.in(), BatchMode::Generate, "txt", "3", "content"); },
         [](const Scene& s) {
             EXPECT_EQ(ReadBytes(s.out() / "o.dat"), "old");
             EXPECT_EQ(ReadBytes(s.in() / "inner.dat"), "content");
             EXPECT_EQ(Names(s.out()), std::vector<std::string>{"o.dat"});
             for (const char* name : {"1.txt", "2.txt", "3.txt"})
                 EXPECT_TRUE(fs::is_symlink(s.in() / name)) << name;
         }},
        {"a merge neither writes a summary linked outside nor reads a source linked outside",
         [](const Scene& s) {
             Put(s.in() / "a.txt", "A");
             Put(s.out() / "secret.dat", "SECRET");
             Put(s.out() / "summary.dat", "old");
             Link("../out/secret.dat", s.in() / "out.txt");
             // The first merge must neither write through this link to out/summary.dat nor read
             // secret.dat through out.txt.
             Link("../out/summary.dat", s.in() / "汇总.txt");
             return true;
         },
         [](const Scene& s) {
             RunBatchIn(s.in(), BatchMode::Merge, "txt");
             // With the link gone, the second merge makes a real summary. It holds only A, so the
             // outside source was never read.
             fs::remove(s.in() / "汇总.txt");
             RunBatchIn(s.in(), BatchMode::Merge, "txt");
         },
         [](const Scene& s) {
             EXPECT_EQ(ReadBytes(s.out() / "summary.dat"), "old");
             EXPECT_EQ(ReadBytes(s.in() / "汇总.txt"), "A");
         }},
        {"a split never adds to a key file linked outside",
         [](const Scene& s) {
             Put(s.in() / "doc.txt", "K a\r\n");
             Put(s.out() / "k.dat", "old");
             Link("../out/k.dat", s.in() / "K.TXT");
             return true;
         },
         [](const Scene& s) { RunBatchIn(s.in() / "doc.txt", BatchMode::Split, ""); },
         [](const Scene& s) { EXPECT_EQ(ReadBytes(s.out() / "k.dat"), "old"); }},
        {"file times follow a link inside the folder only",
         [](const Scene& s) {
             fs::create_directory(s.in() / "sub");
             Put(s.out() / "o.dat", "x");
             Put(s.in() / "sub" / "real.dat", "x");
             Stamp(s.out() / "o.dat");
             Stamp(s.in() / "sub" / "real.dat");
             Link("../out/o.dat", s.in() / "out.txt");
             Link("sub/real.dat", s.in() / "in.txt");
             return true;
         },
         [](const Scene& s) { RunBatchIn(s.in(), BatchMode::FileTimes, "", kModified); },
         [](const Scene& s) {
             EXPECT_EQ(StatOf(s.out() / "o.dat").st_mtim.tv_sec, kOldStamp);
             EXPECT_NE(StatOf(s.in() / "sub" / "real.dat").st_mtim.tv_sec, kOldStamp);
         }},
        {"sorting never moves a file through a link named like a sub-folder",
         [](const Scene& s) {
             Put(s.in() / "a.txt", "x");
             // A link named like the sub-folder that sorting moves .txt files into, but leading
             // out of the folder.
             Link("../out", s.in() / ".txt");
             return true;
         },
         [](const Scene& s) { RunBatchIn(s.in(), BatchMode::SortByExtension, ""); },
         [](const Scene& s) {
             EXPECT_EQ(ReadBytes(s.in() / "a.txt"), "x");
             EXPECT_TRUE(Names(s.out()).empty());
         }},
        {"deletion and new names act on a link itself",
         [](const Scene& s) {
             Put(s.out() / "o.dat", "x");
             Link("../out/o.dat", s.in() / "gone.txt");
             Link("../out/o.dat", s.in() / "renamed.md");
             return true;
         },
         [](const Scene& s) {
             // Deletion removes the link gone.txt itself, and the numbered rename renames
             // renamed.md itself. o.dat keeps its content through both.
             RunBatchIn(s.in(), BatchMode::Delete, "txt");
             RunBatchIn(s.in(), BatchMode::RenameNumbered, "md", "n");
         },
         [](const Scene& s) {
             EXPECT_EQ(Names(s.in()), std::vector<std::string>{"n1.md"});
             EXPECT_EQ(fs::read_symlink(s.in() / "n1.md"), fs::path("../out/o.dat"));
             EXPECT_EQ(ReadBytes(s.out() / "o.dat"), "x");
         }},
        {"read-only settings, memo and execution files are refused and kept",
         [](const Scene& s) {
             // Read-only copies of the program's own files; each write must fail and leave the
             // bytes untouched.
             Put(s.data() / "软件配置.ini", "[启动项]\r\n", 0444);
             Put(s.data() / "备忘.ini", "[m]\r\n", 0444);
             Put(s.data() / "执行配置.ini", "[e]\r\n", 0444);
             return true;
         },
         [](const Scene& s) {
             LinuxFileSystem files;
             EXPECT_FALSE(IniWrite(files, s.data() / "软件配置.ini", "s", "k", "v"));
             EXPECT_FALSE(WriteMemos(files, s.data() / "备忘.ini", {{"0", "a", "b"}}));
             EXPECT_FALSE(files.WriteFile(s.data() / "执行配置.ini", ExecutionFileBytes({})));
         },
         [](const Scene& s) {
             EXPECT_EQ(ReadBytes(s.data() / "软件配置.ini"), "[启动项]\r\n");
             EXPECT_EQ(ReadBytes(s.data() / "备忘.ini"), "[m]\r\n");
             EXPECT_EQ(ReadBytes(s.data() / "执行配置.ini"), "[e]\r\n");
         }},
        {"own files linked into a dotfiles folder are written through the link, the target one file",
         [](const Scene& s) {
             fs::create_directory(s.root / "dotfiles");
             ::chown((s.root / "dotfiles").c_str(), kUser, kUser);
             Put(s.root / "dotfiles" / "settings.ini", "[s]\r\nold=1\r\n");
             // From data, which is root/home/Documents/Tarvik, three steps up reach root, so the
             // link leads to root/dotfiles/settings.ini.
             Link("../../../dotfiles/settings.ini", s.data() / "软件配置.ini");
             return true;
         },
         [](const Scene& s) {
             LinuxFileSystem files;
             EXPECT_TRUE(IniWrite(files, s.data() / "软件配置.ini", "s", "k", "v"));
         },
         [](const Scene& s) {
             EXPECT_TRUE(fs::is_symlink(s.data() / "软件配置.ini"));
             // The key is added to the existing section in the target, and the link stays a link.
             EXPECT_EQ(ReadBytes(s.root / "dotfiles" / "settings.ini"), "[s]\r\nold=1\r\nk=v\r\n");
             // No other file was left in the target's folder by the write.
             EXPECT_EQ(Names(s.root / "dotfiles"), std::vector<std::string>{"settings.ini"});
             EXPECT_EQ(StatOf(s.root / "dotfiles" / "settings.ini").st_uid, kUser);
         }},
        {"own files that are a device or a FIFO read as missing at once and are never written",
         [](const Scene& s) {
             // /dev/zero never ends when read, so it must be turned down before any read starts.
             Link("/dev/zero", s.data() / "软件配置.ini");
             Fifo(s.data() / "备忘.ini");
             Fifo(s.data() / "执行配置.ini");
             return true;
         },
         [](const Scene& s) {
             LinuxFileSystem files;
             // The settings read as a missing key, the memos as empty and the execution file as
             // absent, without waiting on the device or the FIFOs.
             EXPECT_EQ(IniRead(files, s.data() / "软件配置.ini", "启动项", "启动时间"), "");
             EXPECT_TRUE(ReadMemos(files, s.data() / "备忘.ini").empty());
             EXPECT_EQ(files.ReadFile(s.data() / "执行配置.ini"), std::nullopt);
             EXPECT_FALSE(IniWrite(files, s.data() / "软件配置.ini", "s", "k", "v"));
             EXPECT_FALSE(WriteMemos(files, s.data() / "备忘.ini", {}));
         },
         [](const Scene& s) {
             EXPECT_TRUE(fs::is_symlink(s.data() / "软件配置.ini"));
             EXPECT_TRUE(S_ISFIFO(StatOf(s.data() / "备忘.ini").st_mode));
         }},
        {"a journaled run keeps the user's own file by a link and another owner's (rewritten in place) by a "
         "private copy; undo brings back both",
         [](const Scene& s) {
             Put(s.in() / "own.txt", "old own");
             // Owned by root but writable by all, so the run rewrites it in place.
             Put(s.in() / "root's.txt", "old root's", 0666, 0, 0);
             return true;
         },
         [](const Scene& s) {
             // The own file's inode before the run. A journal entry kept by a hard link shares it.
             const ino_t ownInode = StatOf(s.in() / "own.txt").st_ino;
             LinuxFileSystem files;
             LinuxFolderFiles folderFiles;
             NoProgress progress;
             BatchTools tools{files, folderFiles, progress};
             // The journal lives under the scene's home, which the user owns.
             JournalStore store(s.home() / "journal");
             std::vector<JournalChange> changes;
             ASSERT_TRUE(RunJournaledBatch({BatchMode::ReplaceContent, s.in().string(), "txt", "old", "new"}, tools,
                                           store,
                                           [&changes](const JournalChange& change) { changes.push_back(change); }));
             ASSERT_EQ(changes.size(), 2u);
             for (const JournalChange& change : changes) {
                 const bool own = fs::path(change.path).filename() == "own.txt";
                 // Each change names, under the latest run's folder, where the old content was
                 // kept.
                 const fs::path kept = store.Runs().back() / change.other;
                 EXPECT_EQ(ReadBytes(kept), own ? "old own" : "old root's");
                 // The own file's old content is kept by a link (same inode), root's by a copy
                 // (another inode).
                 EXPECT_EQ(StatOf(kept).st_ino == ownInode, own);
             }
             // UndoLastRun's counts must equal {2, 0} after both changes are taken back.
             EXPECT_EQ(UndoLastRun(store, files), (UndoCounts{2, 0}));
         },
         [](const Scene& s) {
             EXPECT_EQ(ReadBytes(s.in() / "own.txt"), "old own");
             EXPECT_EQ(ReadBytes(s.in() / "root's.txt"), "old root's");
             EXPECT_EQ(StatOf(s.in() / "root's.txt").st_uid, 0u);
             // The copy of root's file is the user's, and only the user may read it.
             int copies = 0;
             // Only regular files holding root's old content count; exactly one such copy may
             // exist.
             for (const fs::directory_entry& kept : fs::recursive_directory_iterator(s.home() / "journal")) {
                 if (!kept.is_regular_file() || ReadBytes(kept.path()) != "old root's")
                     continue;
                 ++copies;
                 EXPECT_EQ(StatOf(kept.path()).st_uid, kUser);
                 // The copy is the user's and readable by the user alone, so root's old content is
                 // not shown to others.
                 EXPECT_EQ(StatOf(kept.path()).st_mode & 07777, 0600u);
             }
             EXPECT_EQ(copies, 1);
         }},
    };
    return cases;
}

/// Runs this test program again as the user (self: a copy the user may run, wherever the build
/// folder is), acting out one case; true when it passed within the time a run may take.
bool ActAsUser(const fs::path& self, std::size_t index, const Scene& scene, std::string& said)
{
    // The child's output goes to this file in the root-owned scene folder. It is read back
    // afterwards as the failure message.
    const fs::path output = scene.root / "child-output";
    const pid_t child = ::fork();
    // In the child, the environment points the program's home, runtime and data folders at the
    // scene, so nothing reaches the real user's folders. Then this binary is run under setpriv as
    // the user, filtered to the user-side test.
    if (child == 0) {
        ::setenv(kCaseVariable, std::to_string(index).c_str(), 1);
        ::setenv(kSceneVariable, scene.root.c_str(), 1);
        ::setenv("HOME", scene.home().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", scene.home().c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_DATA_HOME"); // the trash is the scene's own
        ::unsetenv("XDG_STATE_HOME");
        // The file is opened as root before privileges are dropped, and exec keeps the descriptor.
        // If exec fails the child exits with 127, which the parent reads as a failure.
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::execlp("setpriv", "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--", self.c_str(),
                 "--gtest_filter=FilePolicyAsUser.ActsOutTheCaseItIsGiven", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls every 10 ms rather than waiting outright, so a child that blocks past 30 seconds is
    // killed and reaped instead of hanging the test.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            said = "the run blocked";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    said = ReadBytes(output);
    // Passed only when the child exited normally with status 0. A gtest binary exits non-zero when
    // any test fails.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Owned by the user with 0755, so the user may write and root can still check the contents.
void MakeUserFolder(const fs::path& folder)
{
    fs::create_directories(folder);
    ASSERT_EQ(::chown(folder.c_str(), kUser, kUser), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
}

TEST(FilePolicy, AnOrdinaryUserChangesOnlyWhatTheyMayAndNothingOutsideTheFolder)
{
    // Root is needed to set up other owners' files and to drop to the user's uid.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to set up files of other owners and to become an ordinary user";
    // The running binary is copied into a 0755 folder, so the user can run it wherever the build
    // folder is.
    ScratchFolder program("velmora-policy-program");
    ASSERT_EQ(::chmod(program.Path().c_str(), 0755), 0);
    const fs::path self = program.Path() / "acting-user";
    fs::copy_file(fs::read_symlink("/proc/self/exe"), self);
    // Group and others cannot write the copy, so the user cannot change the program it runs.
    fs::permissions(self, fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
    for (std::size_t index = 0; index < Cases().size(); ++index) {
        const Case& test = Cases()[index];
        SCOPED_TRACE(test.what);
        ScratchFolder scratch("velmora-policy");
        ASSERT_FALSE(scratch.Path().empty());
        // The scene root stays root's with 0755: the user can pass through it but not add files to
        // it.
        ASSERT_EQ(::chmod(scratch.Path().c_str(), 0755), 0);
        const Scene scene{scratch.Path()};
        MakeUserFolder(scene.in());
        MakeUserFolder(scene.out());
        // Walks up from data and stops before the root, so Tarvik, Documents and home each become
        // the user's.
        for (fs::path folder = scene.data(); folder != scene.root; folder = folder.parent_path())
            MakeUserFolder(folder);
        // A setup that returns false is reported and left out, not failed.
        if (!test.setUp(scene)) {
            std::printf("case left out, the file system cannot hold it: %s\n", test.what);
            continue;
        }
        std::string said;
        // On failure, the child's own output or "the run blocked" is shown.
        EXPECT_TRUE(ActAsUser(self, index, scene, said)) << said;
        ::chmod(scene.in().c_str(), 0755);
        // The folder's mode is put back to 0755 just before this, because a case may have left it
        // 0555.
        test.check(scene);
        // No temporary file was left anywhere.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(scene.root)) {
            // Every writer's temporary names contain ".velmora-tmp-", so any such name left behind
            // fails the case.
            EXPECT_EQ(entry.path().filename().string().find(".velmora-tmp-"), std::string::npos) << entry.path();
        }
    }
}

// The user's side of each case above; skipped when run on its own.
TEST(FilePolicyAsUser, ActsOutTheCaseItIsGiven)
{
    // Both variables are present only when this test runs as the child started by ActAsUser.
    const char* index = std::getenv(kCaseVariable);
    const char* root = std::getenv(kSceneVariable);
    if (index == nullptr || root == nullptr)
        GTEST_SKIP() << "runs only as the ordinary user's side of FilePolicy";
    // Confirms setpriv really switched to the ordinary user before the case acts.
    ASSERT_EQ(::geteuid(), kUser);
    // at() throws on an index out of range, and stoul throws on a value that is not a number, so a
    // bad index fails the test rather than acting.
    Cases().at(std::stoul(index)).act(Scene{root});
}

} // namespace
} // namespace velmora
