#include "batch/background_sync.h"

#include <utility>

#include "platform/file_stamp.h"

namespace velmora {

BackgroundSync::BackgroundSync(std::filesystem::path file, std::chrono::milliseconds interval,
                               std::filesystem::path writtenBefore)
    : m_file(std::move(file)), m_interval(interval), m_writtenBefore(std::move(writtenBefore)),
      m_thread([this](std::stop_token stop) { Serve(std::move(stop)); })
{}

void BackgroundSync::Finish()
{
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
}

// What was written to the file is put on the disk only after the file written before it, so that
// the disk never holds the one without the other.
void BackgroundSync::SyncWhatWasWritten()
{
    if (!m_writtenBefore.empty()) {
        if (!SyncToDisk(m_writtenBefore))
            return; // both tried again after the next interval
        m_writtenBefore.clear();
    }
    if (m_written.exchange(false, std::memory_order_acq_rel) && !SyncToDisk(m_file))
        m_written.store(true, std::memory_order_release); // tried again after the next interval
}

void BackgroundSync::Serve(std::stop_token stop)
{
    // Wakes once an interval, or at once when stopped: what was written before the stop is synced.
    SyncWhatWasWritten();
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_stopped.wait_for(lock, stop, m_interval, [] { return false; });
        }
        SyncWhatWasWritten();
        if (stop.stop_requested())
            return;
    }
}

} // namespace velmora
