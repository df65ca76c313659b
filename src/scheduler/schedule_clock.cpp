#include "scheduler/schedule_clock.h"

#include <utility>

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTime>
#include <QTreeWidget>

#include "core/date_time_qt.h"
#include "core/qt_text.h"
#include "core/time_text.h"
#include "core/update_page.h"
#include "scheduler/execution_moments.h"
#include "scheduler/firing_window.h"
#include "scheduler/schedule_texts.h"
#include "scheduler/scheduler_page.h"

namespace velmora {

using namespace Qt::Literals::StringLiterals;

namespace {
// Ticks come this long after a second starts, so the time shown never lags by most of a second
// and a timer firing a little early still lands in the new second.
constexpr int kTickAfterSecondStartMs = 10;
} // namespace

ScheduleClock::ScheduleClock(ProgramState& state, const Services& services, SchedulerPage& schedulerPage,
                             QLineEdit& configurationLine, QObject* parent)
    : QObject(parent), m_state(state), m_services(services), m_schedulerPage(schedulerPage),
      m_configurationLine(configurationLine), m_executionMoments(*schedulerPage.ExecutionList()), m_timer(this)
{
    // A child of the clock, so that it is found by its layout name like every control.
    m_timer.setObjectName(u"时钟1"_s);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ScheduleClock::Tick);
}

void ScheduleClock::Start()
{
    ArmNextTick();
}

void ScheduleClock::ArmNextTick()
{
    // Re-armed at the start of every tick, also while the reminder box of an earlier tick is open.
    m_timer.start(1000 - QTime::currentTime().msec() + kTickAfterSecondStartMs);
}

void ScheduleClock::Tick()
{
    ArmNextTick();
    // "Now" is read afresh at each step: a step may take long enough to cross a second. The
    // actions fire for the seconds up to the one this tick began in; the next tick takes the rest.
    auto now = [this] { return DateTime::FromLocalTime(m_services.clock.Now()); };
    const DateTime tickSecond = now();
    const FiringWindow window = FiringWindow::ForTick(std::exchange(m_previousTick, tickSecond), tickSecond);

    StartDuePrograms(window);
    m_schedulerPage.HintBox()->setPlainText(ToQString(HintBoxText(now(), m_state)));
    CountRunningSecond(m_state.schedule);
    m_configurationLine.setText(ToQString(ConfigurationLine(UpdatePageAddress(), m_state)));
    // Shutdown is asked for before restart when both are due.
    if (m_state.shutdownPending == 1 && window.Contains(m_state.schedule.shutdownTime))
        m_services.power.ShutDownSystem(ShutdownAction::PowerOff);
    if (m_state.restartPending == 1 && window.Contains(m_state.schedule.restartTime))
        m_services.power.ShutDownSystem(ShutdownAction::Restart);
    if (m_state.schedule.dateBoxFollowsClock == 1)
        m_schedulerPage.DateBox()->setDateTime(ToQDateTime(now()));
    if (m_state.alarmSet == 1 && window.Contains(m_state.schedule.alarmTime))
        RingAlarm();
}

void ScheduleClock::StartDuePrograms(const FiringWindow& window)
{
    for (const QTreeWidgetItem* row : m_executionMoments.DueRows(window))
        m_services.processes.StartProgram(ToNativePath(row->text(SchedulerPage::CommandLineColumn)),
                                          WindowShow::Normal);
}

void ScheduleClock::RingAlarm()
{
    m_services.bell.StartLooping();
    // The box waits for the user while the clock goes on ticking inside it; the bell rings on
    // after it until the alarm is cancelled.
    QMessageBox reminder(QMessageBox::NoIcon, u"提示信息："_s, ToQString(m_state.reminderText), QMessageBox::Ok);
    reminder.setWindowModality(Qt::ApplicationModal);
    reminder.exec();
}

} // namespace velmora
