#include "batch/background_sync.h"

#include <utility>

#include "platform/file_stamp.h"

namespace velmora {

BackgroundSync::BackgroundSync(std::filesystem::path file, std::chrono::milliseconds interval)
    : m_file(std::move(file)), m_interval(interval), m_thread([this](std::stop_token stop) { Serve(std::move(stop)); })
{}

void BackgroundSync::Finish()
{
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
}

void BackgroundSync::SyncWhatWasWritten()
{
    if (m_written.exchange(false, std::memory_order_acq_rel) && !SyncToDisk(m_file))
        m_written.store(true, std::memory_order_release); // tried again after the next interval
}

void BackgroundSync::Serve(std::stop_token stop)
{
    // Wakes once an interval, or at once when stopped: what was written before the stop is synced.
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
