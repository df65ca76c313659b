// Runs one batch operation as the page's button does — the same engine, listing, message pump,
// progress bar and journal — without showing a window, and prints the seconds the run took. The
// journal and the trash go to a temporary state folder beside the data, removed afterwards, so
// that the run pays what the user's run pays without filling the user's own. With
// VELMORA_BENCH_STATE set they go to that folder instead, and stay there for the caller to take
// apart: on some disks, deleting thousands of files makes the files made soon after slow to make.
// The time ends when the run returns, where the window is free again; the journal's last sync and
// the removal of older runs come after it, off the window's thread, and are not counted.
//
//   velmora_bench_batch <mode 0-8> <folder> <type> <third> <fourth>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <QApplication>
#include <QProgressBar>

#include "batch/bar_progress.h"
#include "batch/batch_engine.h"
#include "batch/journal_store.h"
#include "batch/journaled_run.h"
#include "platform/code_page.h"
#include "platform/system_services.h"

namespace {

// On the data's volume, as the user's own state folder and trash usually are.
std::filesystem::path TemporaryStateFolder(const std::filesystem::path& data)
{
    std::error_code error;
    const std::filesystem::path beside = std::filesystem::absolute(data, error).parent_path();
    std::string pattern = (beside / "velmora-bench-state-XXXXXX").native();
    return !error && ::mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern) : std::filesystem::path();
}

// Converts a Chinese character each way, and one code page 936 lacks for the program's own
// files, which opens every table those conversions use.
void OpenCodePageTables()
{
    velmora::Utf16FromLocal(velmora::LocalFromUtf8("百"));
    velmora::StoredFromUtf16(u"\U0001F600");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <mode 0-8> <folder> <type> <third> <fourth>\n", argv[0]);
        return 2;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);

    using namespace velmora;
    const BatchInputs inputs{static_cast<BatchMode>(std::stoi(argv[1])), argv[2], argv[3], argv[4], argv[5]};
    const auto files = CreateSystemFileSystem();
    const auto folderFiles = CreateSystemFolderFiles();
    QProgressBar bar;
    bar.setRange(0, 1000);
    BarProgress progress(&bar);
    BatchTools tools{*files, *folderFiles, progress};
    const char* keptState = std::getenv("VELMORA_BENCH_STATE");
    const std::filesystem::path state =
        keptState ? std::filesystem::path(keptState) : TemporaryStateFolder(inputs.folder);
    if (state.empty()) {
        std::perror("state folder");
        return 1;
    }
    ::setenv("XDG_DATA_HOME", (state / "data").c_str(), 1); // the trash
    auto store = std::make_unique<JournalStore>(state / "journal");

    // The program's Chinese texts have opened its code page tables, and it has drawn text, before
    // any run: so here, outside the timed part, rather than at the run's first key file name or
    // first bar position.
    OpenCodePageTables();
    bar.ensurePolished();
    bar.sizeHint();
    const auto start = std::chrono::steady_clock::now();
    const bool journaled = RunJournaledBatch(inputs, tools, *store);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    store.reset(); // once it has finished the run's journal
    std::error_code ignored;
    if (!keptState)
        std::filesystem::remove_all(state, ignored);
    if (!journaled) {
        std::fprintf(stderr, "no journal could be started\n");
        return 1;
    }
    std::printf("%.6f\n", took.count());
    return 0;
}
