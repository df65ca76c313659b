// The writers of the program's own files against a disk that fails on purpose: whatever the
// fault, the previous content survives whole and no temporary file is left behind.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "batch/batch_folder.h"
#include "core/ini_file.h"
#include "fakes/disk_faults.h"
#include "memo/memo_file.h"
#include "platform/linux/linux_file_system.h"
#include "scheduler/execution_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// What the file holds before each write. Every failed write must leave it byte for byte, and a
// good write must change it.
const std::string kOldContent = "[s]\r\nkeep=this\r\nnumber=1\r\n";

// A named way to make the disk fail. It is applied to a DiskFaults object and lasts while that
// object is in scope.
struct Fault
{
    const char* what;
    std::function<void(DiskFaults&)> inject;
};

// Each fault hits a different stage of a write: the data, the free space, the flush and the final
// rename. The rename fault must stay last, since the in-place test below drops the last entry.
const std::vector<Fault> kWriteFaults = {
    {"the disk fills up half-way through the write", [](DiskFaults& faults) { faults.FillDiskDuringWrite(1); }},
    {"the disk is full", [](DiskFaults& faults) { faults.FillDisk(); }},
    {"flushing to the disk fails", [](DiskFaults& faults) { faults.FailFlushes(); }},
    {"the new file cannot take the file's name", [](DiskFaults& faults) { faults.FailRenamesOnto(); }},
};

// One of the program's writers of its own files, run against a path. It returns false when the
// write did not go through.
struct Writer
{
    const char* what;
    std::function<bool(FileSystem&, const fs::path&)> write;
};

const std::vector<Writer> kWriters = {
    {"settings", [](FileSystem& files, const fs::path& file) { return IniWrite(files, file, "s", "number", "2"); }},
    {"memo file",
     [](FileSystem& files, const fs::path& file) {
         return WriteMemos(files, file, {{"0", "title", std::string(100000, 'x')}});
     }},
    {"execution list",
     [](FileSystem& files, const fs::path& file) {
         return files.WriteFile(file, ExecutionFileBytes({{u"0", u"2030-01-01 00:00:00", u"/bin/true"}}));
     }},
};

std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(FileFaults, AFailedWriteKeepsTheOldContentWholeAndLeavesNoTemporaryFile)
{
    for (const Writer& writer : kWriters) {
        for (const Fault& fault : kWriteFaults) {
            SCOPED_TRACE(std::string(writer.what) + ": " + fault.what);
            BatchFolder folder;
            folder.Put("file.ini", kOldContent);
            LinuxFileSystem files;
            {
                DiskFaults faults;
                fault.inject(faults);
                EXPECT_FALSE(writer.write(files, folder / "file.ini"));
            }
            EXPECT_EQ(folder.Read("file.ini"), kOldContent);
            // Only the target is left, so whatever temporary file the writer used was removed
            // after the failure.
            EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"file.ini"});
            // Once the disk is well again the same write goes through.
            EXPECT_TRUE(writer.write(files, folder / "file.ini"));
            // A changed content shows that the retry really rewrote the file.
            EXPECT_NE(folder.Read("file.ini"), kOldContent);
        }
    }
}

TEST(FileFaults, AFailedWriteOfANewFileLeavesNothing)
{
    for (const Writer& writer : kWriters) {
        for (const Fault& fault : kWriteFaults) {
            SCOPED_TRACE(std::string(writer.what) + ": " + fault.what);
            BatchFolder folder;
            LinuxFileSystem files;
            {
                DiskFaults faults;
                fault.inject(faults);
                EXPECT_FALSE(writer.write(files, folder / "file.ini"));
            }
            // Nothing at all is created, neither the target nor a temporary file.
            EXPECT_TRUE(NamesIn(folder.Path()).empty());
        }
    }
}

// A file with a second hard link is rewritten in place; a write that fails there puts the old
// content back, under both names.
TEST(FileFaults, AFailedWriteInPlacePutsTheOldContentBack)
{
    // The last fault, the failing rename, cannot hit a rewrite in place, so every fault but that
    // one is kept.
    const std::vector<Fault> faults(kWriteFaults.begin(), kWriteFaults.end() - 1); // no rename in place
    for (const Writer& writer : kWriters) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(writer.what) + ": " + fault.what);
            BatchFolder folder;
            folder.Put("file.ini", kOldContent);
            // A second hard link makes the writers rewrite the file in place rather than replace
            // its name.
            fs::create_hard_link(folder / "file.ini", folder / "second");
            LinuxFileSystem files;
            {
                DiskFaults disk;
                fault.inject(disk);
                EXPECT_FALSE(writer.write(files, folder / "file.ini"));
            }
            EXPECT_EQ(folder.Read("file.ini"), kOldContent);
            EXPECT_EQ(folder.Read("second"), kOldContent);
            EXPECT_TRUE(writer.write(files, folder / "file.ini"));
            EXPECT_NE(folder.Read("second"), kOldContent);
            // Two links after a good write show the file was rewritten in place, not swapped for a
            // new inode that would cut "second" loose.
            EXPECT_EQ(fs::hard_link_count(folder / "file.ini"), 2u);
        }
    }
}

TEST(FileFaults, AFileThatCannotBeReadIsNeitherLoadedNorOverwrittenBySettings)
{
    BatchFolder folder;
    folder.Put("settings.ini", kOldContent);
    // The literal is split after \xAC so that the following b is not taken into the hex escape.
    folder.Put("memo.ini", "[x]\r\n0=a\xA3\xAC"
                           "b\r\n");
    LinuxFileSystem files;
    DiskFaults faults;
    // Reads of the .ini files here fail, as the checks below show.
    faults.FailReadsOf(".ini");

    EXPECT_EQ(files.ReadFile(folder / "settings.ini"), std::nullopt);
    // An unreadable file gives the same empty value as a missing key.
    EXPECT_EQ(IniRead(files, folder / "settings.ini", "s", "keep"), "");
    EXPECT_TRUE(ReadMemos(files, folder / "memo.ini").empty());
    // Writing one key would otherwise replace every other line of the file with it.
    EXPECT_FALSE(IniWrite(files, folder / "settings.ini", "s", "number", "2"));
    EXPECT_EQ(folder.Read("settings.ini"), kOldContent);
}

} // namespace
} // namespace velmora
