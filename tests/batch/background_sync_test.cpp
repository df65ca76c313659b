/*
 * Checks that BackgroundSync syncs the run's description file before the changes file, retrying
 * the description while it cannot be opened and leaving the changes unopened meanwhile. The open
 * call in the active POSIX call table is swapped for a hook that records each file opened and
 * fails the description with EIO until the test allows it.
 */
#include "batch/background_sync.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "batch/batch_folder.h"
#include "platform/linux/posix_calls.h"

namespace velmora {
namespace {

// A run's changes are useless on the disk without its description, so the description goes
// there first, and the changes wait while it cannot.
TEST(BackgroundSync, PutsTheFileWrittenBeforeOnTheDiskFirstAndTheOtherOnlyAfterIt)
{
    BatchFolder folder;
    folder.Put("run", "description\n");
    folder.Put("changes", "a change\n");
    std::mutex openedGuard;
    std::vector<std::string> opened; // the files opened to be synced, "!" for a refused one
    // The test thread polls while the hook runs elsewhere, hence the atomic flag and the guarded
    // list.
    std::atomic<bool> runRefused = true;
    const PosixCalls saved = ActivePosixCalls();
    ActivePosixCalls().open = [&](const char* path, int flags, mode_t mode) {
        const bool isRun = std::string_view(path).ends_with("/run");
        const bool refused = isRun && runRefused;
        {
            const std::lock_guard lock(openedGuard);
            opened.push_back(std::string(isRun ? "run" : "changes") + (refused ? "!" : ""));
        }
        if (refused) {
            errno = EIO;
            return -1;
        }
        return saved.open(path, flags, mode);
    };
    const auto refusedTries = [&] {
        const std::lock_guard lock(openedGuard);
        return opened.size();
    };
    {
        BackgroundSync sync(folder / "changes", std::chrono::milliseconds(1), folder / "run");
        sync.Written();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits for three refused tries, bounded by ten seconds, before letting the description
        // open.
        while (refusedTries() < 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        runRefused = false;
        sync.Finish();
    }
    ActivePosixCalls() = saved;

    std::size_t at = 0;
    // Skips the leading refusals; what follows must be exactly the description, then the changes.
    while (at < opened.size() && opened[at] == "run!")
        ++at;
    EXPECT_GE(at, 3u) << "tried again, the changes held back meanwhile";
    const std::vector<std::string> after(opened.begin() + static_cast<std::ptrdiff_t>(at), opened.end());
    EXPECT_EQ(after, (std::vector<std::string>{"run", "changes"}));
}

} // namespace
} // namespace velmora
