// The two lists report a save that the disk refused, or of a read-only file, with "保存失败" and
// keep both the file and their rows; the settings file fails silently, as every other failure does.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/theme.h"
#include "batch/batch_folder.h"
#include "core/data_folder.h"
#include "fakes/disk_faults.h"
#include "fakes/fake_services.h"
#include "fakes/fresh_home.h"
#include "fakes/modal_answers.h"
#include "memo/memo_page.h"
#include "platform/linux/linux_file_system.h"
#include "scheduler/execution_file.h"
#include "scheduler/scheduler_page.h"

namespace velmora {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace fs = std::filesystem;

// The list file each fault case starts from, with one section and one keyed line and CRLF line
// ends. After a failed save the file must still read back as these exact bytes, and after a good
// save it must not.
const std::string kOldList = "[x]\r\n0=old\xA3\xACrow\r\n";

// One way of making the next save fail. `what` labels the case in failure traces, and `inject`
// sets the fault up against the file about to be saved.
struct Fault
{
    const char* what;
    std::function<void(DiskFaults&, const fs::path& file)> inject;
};

// Each test runs through all three cases in turn. The first two go through the DiskFaults object.
// The third sets the file's permission bits directly, so it outlasts that object and has to be
// undone with MakeWritable.
const std::vector<Fault> kFaults = {
    {"the disk fills up half-way", [](DiskFaults& faults, const fs::path&) { faults.FillDiskDuringWrite(1); }},
    {"the rename is refused", [](DiskFaults& faults, const fs::path&) { faults.FailRenamesOnto(); }},
    // Without any write bit a file is read-only, for root too, as on Windows.
    {"the file is read-only", [](DiskFaults&, const fs::path& file) { fs::permissions(file, fs::perms::owner_read); }},
};

// Sets the bits outright to owner read and write. That undoes the read-only case and changes
// nothing that matters after the other two. The file must exist, which a failed save guarantees
// because it keeps the old file.
void MakeWritable(const fs::path& file)
{
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

class SaveFaultsTest : public testing::Test
{
protected:
    // Saves through the menu item with the fault in place, then once more with a sound disk.
    void ExpectFailureThenSuccess(const fs::path& file, const std::function<void()>& save,
                                  const std::function<int()> rowCount)
    {
        // Each case starts from a fresh copy of the old list and the current row count, so a good
        // save in one case cannot mask a failure in the next.
        for (const Fault& fault : kFaults) {
            SCOPED_TRACE(fault.what);
            m_home.Put(file, kOldList);
            const int rows = rowCount();
            {
                // The answers and the fault live only inside this block, so the fault is gone
                // before the second save. Exactly one warning box reading "保存失败" must have
                // appeared.
                ModalAnswers answers;
                DiskFaults faults;
                fault.inject(faults, file);
                save();
                ASSERT_EQ(answers.seen.size(), 1u);
                EXPECT_EQ(answers.seen[0].title, u"提示信息："_s);
                EXPECT_EQ(answers.seen[0].text, u"保存失败"_s);
                EXPECT_EQ(answers.seen[0].icon, QMessageBox::Warning);
            }
            // A refused save must leave both the file bytes and the list's rows as they were.
            EXPECT_EQ(m_home.Read(file), kOldList);
            EXPECT_EQ(rowCount(), rows);
            // Without this the read-only case would also fail the good save below.
            MakeWritable(file);

            // The same save with nothing in the way must report "保存成功" and actually replace the
            // file's bytes.
            ModalAnswers answers;
            save();
            ASSERT_EQ(answers.seen.size(), 1u);
            EXPECT_EQ(answers.seen[0].text, u"保存成功"_s);
            EXPECT_NE(m_home.Read(file), kOldList);
        }
    }

    FreshHome m_home;
    LinuxFileSystem m_files;
};

TEST_F(SaveFaultsTest, TheMemoListReportsAFailedSaveAndKeepsFileAndRows)
{
    // One row is put straight into the list so that the save has something to write and the row
    // count has something to keep.
    MemoPage page(m_files, MemoFile(DocumentsFolder()));
    new QTreeWidgetItem(page.MemoList(), {u"0"_s, u"标题"_s, u"内容"_s});
    ExpectFailureThenSuccess(
        MemoFile(DocumentsFolder()), [&page] { page.SaveMemos(); },
        [&page] { return page.MemoList()->topLevelItemCount(); });
}

TEST_F(SaveFaultsTest, TheExecutionListReportsAFailedSaveAndKeepsFileAndRows)
{
    // The real Linux file system is passed through the fake services, so the save reaches the disk
    // where the faults and the permission bits take effect.
    FakeServices fakes;
    fakes.files = &m_files;
    const Services services = fakes.Get();
    ProgramState state;
    SchedulerPage page(state, services);
    page.ExecutionList()->addTopLevelItem(new QTreeWidgetItem({u"1"_s, u"2030-01-01 00:00:00"_s, u"/bin/true"_s}));
    // The save is reached through the "保存" action of the menu named "执行菜单", found by object name
    // and then by text. The test stops if either is missing.
    QMenu* menu = page.findChild<QMenu*>(u"执行菜单"_s);
    ASSERT_NE(menu, nullptr);
    QAction* saveItem = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == u"保存"_s)
            saveItem = action;
    }
    ASSERT_NE(saveItem, nullptr);
    ExpectFailureThenSuccess(
        ExecutionListFile(DataFolder()), [saveItem] { saveItem->trigger(); },
        [&page] { return page.ExecutionList()->topLevelItemCount(); });
}

// A theme change stores its choice in the settings file. Under every fault no box may appear, and
// the settings file keeps its old bytes.
TEST_F(SaveFaultsTest, AThemeTheDiskCannotStoreIsAppliedWithoutAnyMessage)
{
    const std::string oldSettings = "[x]\r\nkeep=1\r\n";
    m_home.Put(SettingsFile(), oldSettings);
    ProgramState state;
    RecordingSkinEngine loader;
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.what);
        ModalAnswers answers;
        DiskFaults faults;
        fault.inject(faults, SettingsFile());
        ApplyTheme(
            3, [](int) { return ByteString("skin"); }, state, m_files, loader);
        // Lets any queued work, such as a deferred message box, run before `answers` is checked.
        QApplication::processEvents();
        EXPECT_TRUE(answers.seen.empty());
        EXPECT_EQ(m_home.Read(SettingsFile()), oldSettings);
        // Undoes the read-only case so the next fault starts from a writable settings file.
        MakeWritable(SettingsFile());
    }
}

} // namespace
} // namespace velmora
