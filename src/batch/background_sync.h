#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace velmora {

/// Puts the written bytes of one file on the disk on a thread of its own whenever asked, so that
/// the writer (a batch run on the window's thread) never waits for the disk.
class BackgroundSync
{
public:
    /// file: the file to put on the disk; the thread waits for requests from now on.
    explicit BackgroundSync(std::filesystem::path file);
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;
    ~BackgroundSync() { Finish(); }

    /// Asks for the file to be put on the disk; returns at once. Requests that come while a sync
    /// is under way are served by one further sync.
    void Request();

    /// Serves the last request, if any is still waiting, and ends the thread; returns when both
    /// are done. Later requests are ignored.
    void Finish();

private:
    void Serve(std::stop_token stop);

    std::filesystem::path m_file;
    std::mutex m_mutex;
    std::condition_variable_any m_requested;
    bool m_pending = false;
    std::jthread m_thread; // last: it starts once the members it uses are made
};

} // namespace velmora
