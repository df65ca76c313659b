#include "batch/background_sync.h"

#include <utility>

#include "platform/file_stamp.h"

namespace velmora {

BackgroundSync::BackgroundSync(std::filesystem::path file)
    : m_file(std::move(file)), m_thread([this](std::stop_token stop) { Serve(std::move(stop)); })
{}

void BackgroundSync::Request()
{
    {
        const std::lock_guard lock(m_mutex);
        m_pending = true;
    }
    m_requested.notify_one();
}

void BackgroundSync::Finish()
{
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
}

void BackgroundSync::Serve(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    // Returns without a request only once stopped: a request made before the stop is served.
    while (m_requested.wait(lock, stop, [this] { return m_pending; })) {
        m_pending = false;
        lock.unlock();
        SyncToDisk(m_file); // a failure is retried with the next request
        lock.lock();
    }
}

} // namespace velmora
