/*
 * Adapts a progress bar to the batch engine's progress calls. Event handling is throttled by a
 * coarse clock, and bar writes that would not move the bar are skipped.
 */
#include "batch/bar_progress.h"

#include <QCoreApplication>
#include <QProgressBar>

#include "platform/coarse_clock.h"

namespace velmora {

namespace {
// Often enough for the window to follow the mouse and repaint smoothly.
constexpr std::int64_t kPumpEveryMs = 5;
} // namespace

BarProgress::BarProgress(QProgressBar* bar) : m_bar(bar), m_position(bar->value()), m_lastPump(CoarseMilliseconds()) {}

void BarProgress::PumpMessages()
{
    if (CoarseMilliseconds() - m_lastPump < kPumpEveryMs)
        return;
    QCoreApplication::processEvents();
    // The time is taken after processEvents, so the time spent handling events does not count
    // toward the next interval.
    m_lastPump = CoarseMilliseconds();
}

void BarProgress::Progress(int k, int n)
{
    // Example: k = 1 and n = 3 give 333.33, which is truncated to 333.
    const int position = static_cast<int>(static_cast<double>(k) / static_cast<double>(n) * 1000.0);
    if (position == m_position)
        return;
    m_position = position;
    m_bar->setValue(position);
}

} // namespace velmora
