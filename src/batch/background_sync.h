#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace velmora {

/// Puts what is written to one file on the disk on a thread of its own, at most an interval after
/// it was written, so that the writer (a batch run on the window's thread) never waits for the
/// disk and pays no more than a flag for each write.
class BackgroundSync
{
public:
    /// file: the file to put on the disk; interval: how long written bytes may wait for it;
    /// writtenBefore: a file written once before file, put on the disk at once and always before
    /// anything of file (none when empty).
    BackgroundSync(std::filesystem::path file, std::chrono::milliseconds interval,
                   std::filesystem::path writtenBefore = {});
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;
    ~BackgroundSync() { Finish(); }

    /// Notes that bytes were written to the file; returns at once.
    void Written() { m_written.store(true, std::memory_order_release); }

    /// Puts what was written and not yet synced on the disk, and ends the thread; returns when
    /// both are done. Later writes are not synced.
    void Finish();

private:
    void Serve(std::stop_token stop);
    void SyncWhatWasWritten();

    std::filesystem::path m_file;
    std::chrono::milliseconds m_interval;
    std::filesystem::path m_writtenBefore; // empty once on the disk
    std::atomic<bool> m_written = false;
    std::mutex m_mutex;
    std::condition_variable_any m_stopped;
    std::jthread m_thread; // last: it starts once the members it uses are made
};

} // namespace velmora
