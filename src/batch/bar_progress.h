#pragma once

#include <cstdint>

#include "batch/batch_engine.h"

class QProgressBar;

namespace velmora {

/// Keeps the window usable and a bar of range 0 to 1000 moving while the engine runs, and ends the
/// run when asked to. The bar is written only when its position changes, and waiting events are
/// handled at most every few milliseconds: a run over many files would otherwise repaint the bar
/// and ask the window system for events once per file, which costs as much as the file
/// operations themselves.
class BarProgress final : public BatchProgress
{
public:
    explicit BarProgress(QProgressBar* bar);

    /// Handles waiting events when the last time was a few milliseconds ago.
    void PumpMessages() override;
    /// Puts the bar at k / n × 1000, rounded down.
    void Progress(int k, int n) override;
    /// True once RequestStop was called.
    bool StopRequested() const override { return m_stopRequested; }

    /// Ends the run at the next item, before it touches another file.
    void RequestStop() { m_stopRequested = true; }

private:
    QProgressBar* m_bar;
    int m_position;
    std::int64_t m_lastPump; // CoarseMilliseconds()
    bool m_stopRequested = false;
};

} // namespace velmora
