// Memo and execution files of 100,000 rows load whole into their lists. The time each load took
// is recorded with the test's results (no bound is asserted: speed is for benchmarks).
#include <chrono>
#include <functional>
#include <string>

#include <QTreeWidget>
#include <gtest/gtest.h>

#include "core/data_folder.h"
#include "fakes/fake_services.h"
#include "fakes/fresh_home.h"
#include "memo/memo_file.h"
#include "memo/memo_page.h"
#include "platform/linux/linux_file_system.h"
#include "scheduler/execution_file.h"
#include "scheduler/scheduler_page.h"

namespace velmora {
namespace {

using namespace Qt::Literals::StringLiterals;

// Both tests index the last row as kRows - 1, so its memo title is "title 99999", while execution
// rows count from 1 and end at 100000.
constexpr int kRows = 100000;

// Times only the load call on the steady clock and records it under the name what as whole
// milliseconds, cut down by duration_cast, so a 0.9 ms load is recorded as 0.
void RecordMilliseconds(const char* what, const std::function<void()>& load)
{
    const auto start = std::chrono::steady_clock::now();
    load();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    testing::Test::RecordProperty(
        what, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
}

TEST(LargeLists, AMemoFileOfAHundredThousandRowsLoadsWhole)
{
    FreshHome home;
    LinuxFileSystem files;
    std::vector<MemoNote> notes;
    for (int i = 0; i < kRows; ++i)
        notes.push_back({std::to_string(i), "title " + std::to_string(i), "\xC4\xDA\xC8\xDD " + std::string(40, 'x')});
    ASSERT_TRUE(WriteMemos(files, MemoFile(DocumentsFolder()), notes));

    MemoPage page(files, MemoFile(DocumentsFolder()));
    RecordMilliseconds("memo_load_ms", [&page] { page.LoadMemos(); });
    // Asserted, not expected, so the test stops before topLevelItem(kRows - 1) is used when fewer
    // rows loaded.
    ASSERT_EQ(page.MemoList()->topLevelItemCount(), kRows);
    const QTreeWidgetItem* last = page.MemoList()->topLevelItem(kRows - 1);
    EXPECT_EQ(last->text(1), u"title 99999"_s);
    EXPECT_TRUE(last->text(2).startsWith(u"内容 "_s));
}

TEST(LargeLists, AnExecutionFileOfAHundredThousandRowsLoadsWhole)
{
    FreshHome home;
    LinuxFileSystem files;
    std::vector<ExecutionRow> rows;
    for (int i = 0; i < kRows; ++i) {
        // The digits are ASCII, so widening them char by char into a u16string gives the same
        // number.
        const std::string number = std::to_string(i + 1);
        rows.push_back({std::u16string(number.begin(), number.end()), u"2030年1月1日",
                        u"/opt/job " + std::u16string(number.begin(), number.end())});
    }
    ASSERT_TRUE(files.WriteFile(ExecutionListFile(DataFolder()), ExecutionFileBytes(rows)));

    FakeServices fakes;
    // The fake services hand out the real file system, so the page reads the file written above;
    // files must outlive services and page.
    fakes.files = &files;
    const Services services = fakes.Get();
    ProgramState state;
    SchedulerPage page(state, services);
    // As with memos, building the page stays outside the timed load.
    RecordMilliseconds("execution_load_ms", [&page] { page.LoadExecutionList(); });
    ASSERT_EQ(page.ExecutionList()->topLevelItemCount(), kRows);
    // Column 2 holds the command, for the last row numbered 100000.
    EXPECT_EQ(page.ExecutionList()->topLevelItem(kRows - 1)->text(2), u"/opt/job 100000"_s);
}

} // namespace
} // namespace velmora
