/*
 * Drives ScheduleClock one Tick at a time under the fake clock from FakeServices, with a
 * SchedulerPage and a configuration line that it writes to. The tests check what each tick does:
 * firing armed power-off and restart requests at their second, starting due rows of the execution
 * list, ringing the alarm with its reminder box, and updating the running time, hint box and date
 * box. A subclass swaps in the system process starter to run a real script.
 */
#include "scheduler/schedule_clock.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "core/qt_text.h"
#include "fakes/fake_services.h"
#include "fakes/modal_answers.h"
#include "platform/code_page.h"
#include "platform/system_services.h"
#include "scheduler/scheduler_page.h"

namespace velmora {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace fs = std::filesystem;

// 2019-03-03 09:14:00 plus the given seconds.
LocalTime At(int second)
{
    // All times share one minute, so tests only name seconds.
    return {2019, 3, 3, 9, 14, second};
}

// The same moment as At, in the DateTime form the schedule stores.
DateTime Moment(int second)
{
    return DateTime::FromFields(2019, 3, 3, 9, 14, second);
}

// The clock of the main window with its page, driven tick by tick under a fake clock.
class ScheduleClockTest : public testing::Test
{
protected:
    // Fields are initialised in declaration order, so m_fakes exists before ServicesStarting uses
    // it, and m_services exists before the page and clock take it; reordering the fields would
    // break this.
    explicit ScheduleClockTest(ProcessStarter* processes = nullptr)
        : m_services(ServicesStarting(processes)), m_page(m_state, m_services),
          m_clockUnderTest(m_state, m_services, m_page, m_configurationLine)
    {}

    // Programs are started through `processes` when given, else recorded.
    Services ServicesStarting(ProcessStarter* processes)
    {
        if (processes != nullptr)
            m_fakes.processes = processes;
        return m_fakes.Get();
    }

    // The fake clock is set first, so the tick sees that second as now.
    void TickAt(int second)
    {
        m_fakes.clock.now = At(second);
        m_clockUnderTest.Tick();
    }

    void AddRow(const QString& moment, const QString& commandLine)
    {
        // Rows are numbered from 1 in the first column; the moment goes in the second and the
        // command line in the third.
        const QString number = QString::number(m_page.ExecutionList()->topLevelItemCount() + 1);
        m_page.ExecutionList()->addTopLevelItem(new QTreeWidgetItem(QStringList{number, moment, commandLine}));
    }

    ProgramState m_state;
    FakeServices m_fakes;
    Services m_services;
    SchedulerPage m_page;
    QLineEdit m_configurationLine;
    ScheduleClock m_clockUnderTest;
};

struct PowerCase
{
    const char* name;
    std::optional<int> shutdownAt; // armed at this second when given
    std::optional<int> restartAt;
    std::vector<int> ticks;
    // Power requests in the order they must be made.
    std::vector<ShutdownAction> expected;
};

// In the catch-up case the tick at 14 follows 11, so target 12 falls in the gap and fires. From 10
// to 72 is 62 seconds, more than a minute, so 11 is skipped. Targets 9 and 5 lie before the first
// tick at 10.
const PowerCase kPowerCases[] = {
    {"shutdown due", 11, std::nullopt, {10, 11, 12}, {ShutdownAction::PowerOff}},
    {"restart due", std::nullopt, 11, {10, 11, 12}, {ShutdownAction::Restart}},
    {"both due in one second, shutdown first", 11, 11, {10, 11}, {ShutdownAction::PowerOff, ShutdownAction::Restart}},
    {"a missed tick is caught up", 12, std::nullopt, {10, 11, 14}, {ShutdownAction::PowerOff}},
    {"a target already past never fires", 9, 5, {10, 11, 12}, {}},
    {"not yet due", 20, std::nullopt, {10, 11}, {}},
    {"fires once although armed actions stay armed", 11, std::nullopt, {10, 11, 11, 12}, {ShutdownAction::PowerOff}},
    {"a gap longer than a minute is not caught up", 11, std::nullopt, {10, 72}, {}},
};

TEST_F(ScheduleClockTest, PowerActionsFireOnceAtTheirSecond)
{
    for (const PowerCase& c : kPowerCases) {
        // Each case starts from a fresh state, no recorded requests and a new clock, so no earlier
        // tick or firing carries over.
        ProgramState fresh;
        m_state = fresh;
        m_fakes.power.requests.clear();
        ScheduleClock clock(m_state, m_services, m_page, m_configurationLine);
        if (c.shutdownAt) {
            // Arming needs both the pending flag and the time; the next test sets only the times.
            m_state.shutdownPending = 1;
            m_state.schedule.shutdownTime = Moment(*c.shutdownAt);
        }
        if (c.restartAt) {
            m_state.restartPending = 1;
            m_state.schedule.restartTime = Moment(*c.restartAt);
        }
        for (int second : c.ticks) {
            m_fakes.clock.now = At(second);
            clock.Tick();
        }
        EXPECT_EQ(m_fakes.power.requests, c.expected) << c.name;
    }
}

TEST_F(ScheduleClockTest, DisarmedActionsNeverFire)
{
    m_state.schedule.shutdownTime = Moment(11);
    m_state.schedule.restartTime = Moment(11);
    m_state.schedule.alarmTime = Moment(11);
    TickAt(10);
    TickAt(11);
    EXPECT_TRUE(m_fakes.power.requests.empty());
    EXPECT_EQ(m_fakes.bell.startCount, 0);
}

TEST_F(ScheduleClockTest, StartsEveryDueRowInListOrder)
{
    // Two rows at 11 around one at 12, plus a moment that cannot be read and is never started.
    AddRow(u"2019年3月3日9时14分11秒"_s, u"/opt/first"_s);
    AddRow(u"2019年3月3日9时14分12秒"_s, u"/opt/later"_s);
    AddRow(u"2019年3月3日9时14分11秒"_s, u"/opt/second"_s);
    AddRow(u"not a time"_s, u"/opt/never"_s);
    TickAt(10);
    EXPECT_TRUE(m_fakes.recordingProcesses.starts.empty());
    TickAt(11);
    ASSERT_EQ(m_fakes.recordingProcesses.starts.size(), 2U);
    EXPECT_EQ(m_fakes.recordingProcesses.starts[0].arguments, std::vector<NativeText>{"/opt/first"});
    EXPECT_EQ(m_fakes.recordingProcesses.starts[1].arguments, std::vector<NativeText>{"/opt/second"});
    // Rows are started with a normal window.
    EXPECT_EQ(m_fakes.recordingProcesses.starts[1].show, WindowShow::Normal);
    // A repeated tick at the same second starts nothing again.
    TickAt(11);
    EXPECT_EQ(m_fakes.recordingProcesses.starts.size(), 2U);
}

// The clock reads a row's moment when the row arrives or changes, not at every tick: whatever
// happens to the list between ticks must still be seen.
TEST_F(ScheduleClockTest, StartsRowsAsTheListIsAtTheTick)
{
    QTreeWidget* list = m_page.ExecutionList();
    const auto started = [this] {
        std::vector<NativeText> paths;
        for (const auto& start : m_fakes.recordingProcesses.starts)
            paths.push_back(start.arguments.front());
        return paths;
    };
    AddRow(u"2019年3月3日9时14分11秒"_s, u"/opt/removed"_s);
    AddRow(u"2019年3月3日9时14分11秒"_s, u"/opt/moved-later"_s);
    AddRow(u"2019年3月3日9时14分20秒"_s, u"/opt/moved-earlier"_s);
    AddRow(u"2019年3月3日9时14分11秒"_s, u"/opt/kept"_s);
    // After the tick at 10 the list changes: the first row goes, the old second row moves to 12
    // and the old third row to 11.
    TickAt(10);
    delete list->topLevelItem(0);
    list->topLevelItem(0)->setText(SchedulerPage::MomentColumn, u"2019年3月3日9时14分12秒"_s);
    list->topLevelItem(1)->setText(SchedulerPage::MomentColumn, u"2019年3月3日9时14分11秒"_s);
    TickAt(11);
    // At 11 the list order decides, so moved-earlier comes before kept.
    EXPECT_EQ(started(), (std::vector<NativeText>{"/opt/moved-earlier", "/opt/kept"}));
    TickAt(12);
    EXPECT_EQ(started(), (std::vector<NativeText>{"/opt/moved-earlier", "/opt/kept", "/opt/moved-later"}));

    // Clearing and refilling the list between ticks must also be seen.
    list->clear();
    AddRow(u"2019年3月3日9时14分13秒"_s, u"/opt/after-clearing"_s);
    TickAt(13);
    EXPECT_EQ(started().back(), "/opt/after-clearing");
    EXPECT_EQ(started().size(), 4U);
}

TEST_F(ScheduleClockTest, TheAlarmRingsOnceAndTheBellLoopsUntilCancelled)
{
    m_state.alarmSet = 1;
    m_state.schedule.alarmTime = Moment(11);
    m_state.reminderText = LocalFromUtf8("开会");
    TickAt(10);

    ModalAnswers answers;
    // The clock goes on inside the reminder box, without ringing again.
    answers.insideFirstMessageBox = [this] {
        TickAt(12);
        EXPECT_TRUE(m_page.HintBox()->toPlainText().startsWith(u"当前：2019年3月3日9时14分12秒"_s));
    };
    TickAt(11);
    ASSERT_EQ(answers.seen.size(), 1U);
    EXPECT_EQ(answers.seen[0].title, u"提示信息："_s);
    EXPECT_EQ(answers.seen[0].text, u"开会"_s);
    EXPECT_EQ(answers.seen[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(m_fakes.bell.startCount, 1);
    EXPECT_TRUE(m_fakes.bell.ringing);
    // The ticks at 10, 11 and 12 make three seconds, including the one taken inside the box.
    EXPECT_EQ(m_state.schedule.sessionSeconds, 3);

    TickAt(13);
    EXPECT_EQ(m_fakes.bell.startCount, 1);
    EXPECT_TRUE(m_fakes.bell.ringing) << "the bell rings on after the box is closed";

    answers.input.reset();
    // Cancelling the alarm from the page stops the bell.
    m_page.ToggleAlarm();
    EXPECT_FALSE(m_fakes.bell.ringing);
}

TEST_F(ScheduleClockTest, TheFirstTickOfAVeryFirstRunShowsOneSecond)
{
    m_state.programVersion = "2.8";
    TickAt(10);
    // The first tick counts as one second of running time.
    EXPECT_TRUE(m_configurationLine.text().endsWith(u" 版本：2.8  已运行：1秒"_s))
        << m_configurationLine.text().toStdString();
    EXPECT_EQ(m_page.HintBox()->toPlainText(), u"当前：2019年3月3日9时14分10秒\n\n \n"_s);
}

TEST_F(ScheduleClockTest, TheDateBoxFollowsTheClockOnlyWhileAsked)
{
    // The date box takes the clock's time only while the flag is 1; after it is cleared, the box
    // keeps second 10.
    m_state.schedule.dateBoxFollowsClock = 1;
    TickAt(10);
    EXPECT_EQ(m_page.DateBox()->dateTime(), QDateTime(QDate(2019, 3, 3), QTime(9, 14, 10)));
    m_state.schedule.dateBoxFollowsClock = 0;
    TickAt(11);
    EXPECT_EQ(m_page.DateBox()->dateTime(), QDateTime(QDate(2019, 3, 3), QTime(9, 14, 10)));
}

// The same clock starting real programs.
class ScheduleClockProcessTest : public ScheduleClockTest
{
protected:
    // Passes the system starter, so rows start real processes.
    ScheduleClockProcessTest() : ScheduleClockTest(&RealStarter()) {}

    fs::path Folder() const { return fs::path(m_folder.path().toStdString()); }

    // A script at `script` that writes `marker` when it runs.
    static void WriteMarkerScript(const fs::path& script, const fs::path& marker)
    {
        // The marker path is single-quoted in the script, so blanks in it survive the shell.
        std::ofstream(script) << "#!/bin/sh\necho started > '" << marker.string() << "'\n";
        // owner_all with the default replace option leaves only the owner's read, write and
        // execute bits, which makes the script runnable.
        fs::permissions(script, fs::perms::owner_all);
    }

    static ProcessStarter& RealStarter()
    {
        // One starter serves all tests; it is created on first use and kept until the program
        // ends.
        static const std::unique_ptr<ProcessStarter> starter = CreateSystemProcessStarter();
        return *starter;
    }

    QTemporaryDir m_folder;
};

TEST_F(ScheduleClockProcessTest, StartsARowsScriptAtItsSecondBlanksInThePathIncluded)
{
    const fs::path script = Folder() / "my job.sh";
    const fs::path marker = Folder() / "ran";
    WriteMarkerScript(script, marker);
    // The command line is the unquoted script path with a blank in it, and the script must still
    // run.
    AddRow(u"2019年3月3日9时14分11秒"_s, QString::fromStdString(script.string()));

    TickAt(10);
    TickAt(11);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(marker); }, 10000));
    // Detached: nothing is left for this program to reap.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

} // namespace
} // namespace velmora
