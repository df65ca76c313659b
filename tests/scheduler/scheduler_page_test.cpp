/*
 * Drives the scheduler page through its named child controls. The fixture builds the page over a
 * ProgramState and fake services, presets the date box to kChosen, and records every modal box in
 * ModalAnswers. Tests find buttons by object name and trigger entries of the "执行菜单" menu by their
 * text. They then check state fields, captions, dialog texts and the fake file store. Rows are
 * added by filling the date box and dropped-path box and then clicking "按钮7". A last test checks
 * that the main window loads a saved list when it is created.
 */
#include "scheduler/scheduler_page.h"

#include <string>

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "core/data_folder.h"
#include "fakes/fake_services.h"
#include "fakes/modal_answers.h"
#include "platform/code_page.h"
#include "scheduler/execution_file.h"
#include "scheduler/schedule_clock.h"
#include "support/file_bytes.h"

namespace velmora {
namespace {

using namespace Qt::Literals::StringLiterals;

std::string Fixture(const char* name)
{
    // Returns the raw bytes of a fixture under the "scheduler" folder, so saved files can be
    // compared byte for byte.
    return FixtureBytes(std::filesystem::path("scheduler") / name);
}

// Every expected caption, line and notice below is spelled from this moment, e.g.
// "2019年3月3日9时14分24秒".
const QDateTime kChosen(QDate(2019, 3, 3), QTime(9, 14, 24));

class SchedulerPageTest : public testing::Test
{
protected:
    // Timed actions read the date box, so presetting it makes them use kChosen and not the current
    // time.
    SchedulerPageTest() { m_page.DateBox()->setDateTime(kChosen); }

    // A missing child records a non-fatal failure naming the control, and the null pointer is
    // still returned.
    template <typename Control = QPushButton>
    Control* Find(const QString& layoutName)
    {
        auto* control = m_page.findChild<Control*>(layoutName);
        EXPECT_NE(control, nullptr) << layoutName.toStdString();
        return control;
    }

    // Only an exact text match triggers an action, and the first match wins; an unknown item
    // records a failure naming it.
    void Choose(const QString& menuItem)
    {
        for (QAction* action : Find<QMenu>(u"执行菜单"_s)->actions()) {
            if (action->text() == menuItem)
                return action->trigger();
        }
        ADD_FAILURE() << menuItem.toStdString();
    }

    // Both boxes are set before the click so the new row takes this moment and path; the date box
    // keeps the moment afterwards.
    void AddRow(const QDateTime& moment, const QString& path)
    {
        m_page.DateBox()->setDateTime(moment);
        m_page.DroppedPathBox()->setText(path);
        Find(u"按钮7"_s)->click();
    }

    // Collects one column's text from every top-level row, top to bottom; the tests read column 0
    // as the row number, 1 as the moment and 2 as the path.
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < m_page.ExecutionList()->topLevelItemCount(); ++row)
            texts.append(m_page.ExecutionList()->topLevelItem(row)->text(column));
        return texts;
    }

    // The key under which the fake file store holds the saved execution list.
    std::filesystem::path ListFile() const { return ExecutionListFile(DataFolder()); }

    ProgramState m_state;
    FakeServices m_fakes;
    // Members initialize in declaration order, so m_fakes must come before this line and m_page
    // after it.
    Services m_services = m_fakes.Get();
    SchedulerPage m_page{m_state, m_services};
    // Holds each modal box shown; its input answers input dialogs, and a reset input acts as a
    // cancelled box.
    ModalAnswers m_answers;
};

// Each button sends its request straight to the fake power service, in click order, with no
// dialog.
TEST_F(SchedulerPageTest, ImmediateButtonsAskForPowerOffAndRestart)
{
    Find(u"按钮1"_s)->click();
    Find(u"按钮2"_s)->click();
    EXPECT_EQ(m_fakes.power.requests, (std::vector{ShutdownAction::PowerOff, ShutdownAction::Restart}));
    EXPECT_TRUE(m_answers.seen.empty());
}

TEST_F(SchedulerPageTest, TimedShutdownAndRestartToggleWithTheirCaptionsLinesAndNotices)
{
    // Member pointers let one loop body check shutdown and restart, each against its own
    // ProgramState fields.
    struct Case
    {
        const char16_t* button;
        std::int32_t ProgramState::*pending;
        Text ProgramState::*line;
        const char* armedLine;
        const char16_t* notice;
        const char16_t* title;
        const char16_t* armedCaption;
        const char16_t* disarmedCaption;
    };
    const Case cases[] = {
        {u"按钮3", &ProgramState::shutdownPending, &ProgramState::shutdownLine, "关机：2019年3月3日9时14分24秒",
         u"将于2019年3月3日9时14分24秒秒 关机", u"关机提示", u"取消关机", u"定时关机"},
        {u"按钮4", &ProgramState::restartPending, &ProgramState::restartLine, "重启：2019年3月3日9时14分24秒",
         u"将于2019年3月3日9时14分24秒秒 重启", u"重启提示", u"取消重启", u"定时重启"},
    };
    for (const Case& c : cases) {
        QPushButton* button = Find(QString::fromUtf16(c.button));
        m_answers.seen.clear();
        // Cleared before each click so the check that follows proves the click itself sets it back
        // to 1.
        m_state.schedule.dateBoxFollowsClock = 0;
        button->click();
        EXPECT_EQ(m_state.*c.pending, 1);
        EXPECT_EQ(m_state.*c.line, LocalFromUtf8(c.armedLine));
        EXPECT_EQ(button->text(), QString::fromUtf16(c.armedCaption));
        // Asserted so that seen[0] is never read out of range.
        ASSERT_EQ(m_answers.seen.size(), 1U);
        EXPECT_EQ(m_answers.seen[0].text, QString::fromUtf16(c.notice));
        EXPECT_EQ(m_answers.seen[0].title, QString::fromUtf16(c.title));
        EXPECT_EQ(m_state.schedule.dateBoxFollowsClock, 1);

        m_state.schedule.dateBoxFollowsClock = 0;
        button->click();
        EXPECT_EQ(m_state.*c.pending, 0);
        EXPECT_TRUE((m_state.*c.line).empty());
        EXPECT_EQ(button->text(), QString::fromUtf16(c.disarmedCaption));
        EXPECT_EQ(m_answers.seen.size(), 1U) << "disarming shows no notice";
        EXPECT_EQ(m_state.schedule.dateBoxFollowsClock, 1);
    }
    // After both arming and disarming, shutdownTime still holds the date box's moment as separate
    // fields.
    EXPECT_EQ(m_state.schedule.shutdownTime, DateTime::FromFields(2019, 3, 3, 9, 14, 24));
}

TEST_F(SchedulerPageTest, TheAlarmAsksForItsReminderAndACancelledBoxKeepsTheOldOne)
{
    QPushButton* button = Find(u"按钮6"_s);
    // The first click asks for a reminder and then confirms, which is why two dialogs are
    // expected.
    m_answers.input = u"起床"_s;
    button->click();
    EXPECT_EQ(m_state.alarmSet, 1);
    EXPECT_EQ(button->text(), u"取消铃声"_s);
    EXPECT_EQ(m_state.reminderText, LocalFromUtf8("起床"));
    EXPECT_EQ(m_state.alarmLine, LocalFromUtf8("铃声：2019年3月3日9时14分24秒"));
    ASSERT_EQ(m_answers.seen.size(), 2U);
    EXPECT_EQ(m_answers.seen[0].title, u"提示闹钟"_s);
    EXPECT_EQ(m_answers.seen[0].text, u"请输入提醒内容"_s);
    EXPECT_EQ(m_answers.seen[1].title, u"设置提醒："_s);
    EXPECT_EQ(m_answers.seen[1].text, u"设置铃声成功"_s);

    // The bell is started first so that disarming can be seen to stop it.
    m_fakes.bell.StartLooping();
    button->click();
    EXPECT_EQ(m_state.alarmSet, 0);
    EXPECT_EQ(button->text(), u"设置铃声"_s);
    EXPECT_FALSE(m_fakes.bell.ringing);
    EXPECT_TRUE(m_state.alarmLine.empty());
    EXPECT_EQ(m_answers.seen.back().text, u"取消铃声成功"_s);
    EXPECT_EQ(m_answers.seen.back().title, u"取消提醒"_s);

    // Resetting the input cancels the box; rearming then keeps "起床" from the earlier click.
    m_answers.input.reset();
    button->click();
    EXPECT_EQ(m_state.alarmSet, 1);
    EXPECT_EQ(m_state.reminderText, LocalFromUtf8("起床"));
}

TEST_F(SchedulerPageTest, TheHintBoxShowsWhatIsArmed)
{
    // The extra line edit is parented to the page, which owns it; Tick is what refreshes the hint
    // box.
    ScheduleClock clock(m_state, m_services, m_page, *new QLineEdit(&m_page));
    Find(u"按钮4"_s)->click();
    m_answers.input = u""_s;
    Find(u"按钮6"_s)->click();
    // The expected hint lists the current moment, a blank line, then the armed restart line and
    // the alarm line.
    clock.Tick();
    EXPECT_EQ(m_page.HintBox()->toPlainText(),
              u"当前：2019年3月3日9时14分24秒\n\n重启：2019年3月3日9时14分24秒 \n铃声：2019年3月3日9时14分24秒"_s);
}

TEST_F(SchedulerPageTest, TheDateBoxStopsFollowingWhenItGetsTheFocus)
{
    // The page must be shown and active for the simulated click to move focus into the date box.
    m_page.show();
    QApplication::setActiveWindow(&m_page);
    m_state.schedule.dateBoxFollowsClock = 1;
    // Clicks the child widget at (5, 5) inside the date box, which takes the focus.
    QTest::mouseClick(m_page.DateBox()->childAt(5, 5), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m_state.schedule.dateBoxFollowsClock, 0);
}

TEST_F(SchedulerPageTest, RowsKeepTheirNumbersWhenOthersAreDeleted)
{
    for (int i = 0; i < 3; ++i)
        AddRow(kChosen, u"/opt/job"_s);
    EXPECT_EQ(Column(0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    Choose(u"删除选中"_s);
    // With nothing selected, "删除选中" leaves all three rows.
    EXPECT_EQ(Column(0).size(), 3) << "nothing selected, nothing deleted";

    m_page.ExecutionList()->topLevelItem(0)->setSelected(true);
    Choose(u"删除选中"_s);
    AddRow(kChosen, u"/opt/job"_s);
    // Remaining rows keep 2 and 3, and the row added afterwards also gets 3, so numbers are
    // neither compacted nor unique.
    EXPECT_EQ(Column(0), (QStringList{u"2"_s, u"3"_s, u"3"_s}));
    EXPECT_EQ(Column(1).back(), u"2019年3月3日9时14分24秒"_s);

    Choose(u"删除全部"_s);
    EXPECT_EQ(m_page.ExecutionList()->topLevelItemCount(), 0);
}

TEST_F(SchedulerPageTest, SavingWritesTheFileAndLoadingRestoresTheRows)
{
    // Two rows with distinct moments and paths, whose saved form must equal two_rows.ini exactly.
    AddRow(kChosen, u"C:\\Tools\\job.exe"_s);
    AddRow(QDateTime(QDate(2019, 3, 4), QTime(8, 0)), u"D:\\run.exe"_s);
    Choose(u"保存"_s);
    EXPECT_EQ(m_fakes.fakeFiles.Content(ListFile()), Fixture("two_rows.ini"));
    ASSERT_EQ(m_answers.seen.size(), 1U);
    EXPECT_EQ(m_answers.seen[0].title, u"提示信息："_s);
    EXPECT_EQ(m_answers.seen[0].text, u"保存成功"_s);
    EXPECT_EQ(m_answers.seen[0].icon, QMessageBox::Information);

    // Captured before the list is cleared so the reloaded rows can be compared with them.
    const QStringList paths = Column(2);
    const QStringList moments = Column(1);
    Choose(u"删除全部"_s);
    Choose(u"读取"_s);
    // The reloaded rows are numbered 1 and 2.
    EXPECT_EQ(Column(0), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(Column(1), moments);
    EXPECT_EQ(Column(2), paths);
}

TEST_F(SchedulerPageTest, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    // The old file is put in place first so the test can show a failed write leaves it untouched.
    m_fakes.fakeFiles.files[ListFile()] = Fixture("two_rows.ini");
    m_fakes.fakeFiles.failWrites = true;
    Choose(u"保存"_s);
    ASSERT_EQ(m_answers.seen.size(), 1U);
    EXPECT_EQ(m_answers.seen[0].text, u"保存失败"_s);
    EXPECT_EQ(m_answers.seen[0].icon, QMessageBox::Warning);
    EXPECT_EQ(m_fakes.fakeFiles.Content(ListFile()), Fixture("two_rows.ini"));
}

TEST_F(SchedulerPageTest, LoadingAMissingFileEmptiesTheList)
{
    AddRow(kChosen, u"/opt/job"_s);
    Choose(u"读取"_s);
    // Loading with no saved file still clears the rows already shown and raises no dialog.
    EXPECT_EQ(m_page.ExecutionList()->topLevelItemCount(), 0);
    EXPECT_TRUE(m_answers.seen.empty());
}

TEST_F(SchedulerPageTest, HelpExplainsTheList)
{
    Choose(u"帮助"_s);
    ASSERT_EQ(m_answers.seen.size(), 1U);
    EXPECT_EQ(m_answers.seen[0].title, u"执行帮助"_s);
    EXPECT_EQ(m_answers.seen[0].text,
              u"1.将文件拖动到 此执行框里\r\n2.设置好时间\r\n3.点击 定时执行，就会添加定时任务了"_s);
}

TEST(SchedulerStartUp, TheMainWindowLoadsTheListOnce)
{
    ProgramState state;
    FakeServices services;
    // The fixture's paths hold '=', a full-width comma, non-ASCII text and an emoji, which must
    // survive loading unchanged.
    services.fakeFiles.files[ExecutionListFile(DataFolder())] = Fixture("awkward_paths.ini");
    MainWindow window(state, services.Get());
    window.MainWindowCreated();
    const auto* list = window.findChild<QTreeWidget*>(u"超级列表框2"_s);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(2), u"/opt/a=b，c/报表 😀.sh"_s);
    // The second row shows 3 although only two rows exist, so the number comes from the file and
    // is not recounted.
    EXPECT_EQ(list->topLevelItem(1)->text(0), u"3"_s);
}

} // namespace
} // namespace velmora
