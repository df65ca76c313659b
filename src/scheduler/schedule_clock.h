#pragma once

#include <optional>

#include <QObject>
#include <QTimer>

#include "core/date_time.h"
#include "core/program_state.h"
#include "core/services.h"
#include "scheduler/execution_moments.h"

class QLineEdit;

namespace velmora {

class FiringWindow;
class SchedulerPage;

/// The main window's one-second clock: it starts the due rows of the timed-execution list, fires
/// due shutdowns, restarts and alarms, counts the running time and keeps the status texts and the
/// date box current.
class ScheduleClock final : public QObject
{
    Q_OBJECT

public:
    /// The clock waits for Start().
    ScheduleClock(ProgramState& state, const Services& services, SchedulerPage& schedulerPage,
                  QLineEdit& configurationLine, QObject* parent = nullptr);

    /// Starts ticking, shortly after the start of each second.
    void Start();

    /// One tick: what the clock does every second. Every action whose second has come since the
    /// previous tick fires in it, so a late tick loses nothing.
    void Tick();

private:
    void ArmNextTick();
    void StartDuePrograms(const FiringWindow& window);
    void RingAlarm();

    ProgramState& m_state;
    Services m_services;
    SchedulerPage& m_schedulerPage;
    QLineEdit& m_configurationLine;
    ExecutionMoments m_executionMoments;
    QTimer m_timer;
    /// The second the previous tick covered up to; none before the first tick.
    std::optional<DateTime> m_previousTick;
};

} // namespace velmora
