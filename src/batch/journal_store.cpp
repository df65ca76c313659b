#include "batch/journal_store.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <numeric>
#include <string>
#include <system_error>

#include "platform/file_stamp.h"

namespace velmora {

namespace {

constexpr std::string_view kKeptFolderName = "kept";
constexpr std::size_t kRunNumberDigits = 10;

std::optional<std::uint64_t> RunNumber(const std::filesystem::path& folder)
{
    const std::string name = folder.filename().string();
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size() || name.size() != kRunNumberDigits)
        return std::nullopt;
    return number;
}

std::string RunFolderName(std::uint64_t number)
{
    const std::string digits = std::to_string(number);
    return std::string(kRunNumberDigits - std::min(kRunNumberDigits, digits.size()), '0') + digits;
}

std::uint64_t FolderSize(const std::filesystem::path& folder)
{
    std::error_code error;
    std::uint64_t size = 0;
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code sizeError;
        if (entry->is_regular_file(sizeError)) {
            const std::uintmax_t fileSize = entry->file_size(sizeError);
            size += sizeError ? 0 : fileSize;
        }
    }
    return size;
}

// Oldest runs leave first; keepNewest spares the run that is still being written.
void KeepWithinBounds(const std::filesystem::path& store, const std::vector<std::filesystem::path>& runs,
                      bool keepNewest)
{
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(store, error);
    const std::uint64_t freeSpace = error ? 0 : space.available;
    std::vector<std::uint64_t> sizes;
    sizes.reserve(runs.size());
    for (const std::filesystem::path& run : runs)
        sizes.push_back(FolderSize(run));
    const std::size_t drop = RunsToDrop(sizes, freeSpace, keepNewest);
    for (std::size_t i = 0; i < drop; ++i)
        std::filesystem::remove_all(runs[i], error);
}

} // namespace

std::size_t RunsToDrop(const std::vector<std::uint64_t>& sizesOldestFirst, std::uint64_t freeSpace, bool keepNewest)
{
    const std::uint64_t bound = std::min(kJournalSizeBound, freeSpace / 10);
    std::uint64_t total = std::accumulate(sizesOldestFirst.begin(), sizesOldestFirst.end(), std::uint64_t{0});
    const std::size_t spared = keepNewest ? 1 : 0;
    std::size_t drop = 0;
    while (drop + spared < sizesOldestFirst.size() &&
           (sizesOldestFirst.size() - drop > kJournalRuns || total > bound)) {
        total -= sizesOldestFirst[drop];
        ++drop;
    }
    return drop;
}

RunRecorder::RunRecorder(std::filesystem::path folder, std::filesystem::path store)
    : m_folder(std::move(folder)), m_store(std::move(store))
{}

RunRecorder::~RunRecorder()
{
    if (m_unsynced)
        SyncToDisk(m_folder / kChangesFileName);
    try {
        // A run that changed nothing leaves nothing to undo, and must not use up an undo step or
        // a place among the runs kept.
        std::error_code ignored;
        if (!m_recorded)
            std::filesystem::remove_all(m_folder, ignored);
        KeepWithinBounds(m_store, JournalStore(m_store).Runs(), true);
    } catch (...) {
        // A journal that cannot be trimmed now is trimmed when the next run starts.
    }
}

void RunRecorder::Record(const JournalChange& change)
{
    // A change that cannot be recorded is still made: the run is not held up by its journal.
    // Written at once, a change survives the run being killed; synced now and then rather than
    // once a change, the journal costs a run over many files little time.
    const std::filesystem::path changes = m_folder / kChangesFileName;
    m_unsynced = AppendToFile(changes, JournalLine(change), AppendReach::Written) || m_unsynced;
    m_recorded = true;
    const auto now = std::chrono::steady_clock::now();
    if (m_unsynced && now - m_lastSync >= kSyncInterval) {
        m_unsynced = !SyncToDisk(changes);
        m_lastSync = now;
    }
}

// A copy, not a link: a file with a second link is rewritten in place, which would change the
// kept content along with the file.
std::optional<NativePath> RunRecorder::KeepPreviousContent(const NativePath& file)
{
    std::error_code error;
    const std::filesystem::path keptFolder = m_folder / kKeptFolderName;
    std::filesystem::create_directory(keptFolder, error);
    const std::filesystem::path keptName = std::filesystem::path(kKeptFolderName) / std::to_string(++m_keptCount);
    if (error || !std::filesystem::copy_file(file, m_folder / keptName, error) || error)
        return std::nullopt;
    return keptName.native();
}

void RunRecorder::ForgetKept(const NativePath& kept)
{
    std::error_code ignored;
    std::filesystem::remove(m_folder / kept, ignored);
}

std::unique_ptr<RunRecorder> JournalStore::StartRun(std::string_view description)
{
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    if (error)
        return nullptr;
    std::vector<std::filesystem::path> runs = Runs();
    const std::uint64_t number = runs.empty() ? 1 : RunNumber(runs.back()).value_or(0) + 1;
    // Room for the new run: one fewer than the most that may stay.
    if (runs.size() >= kJournalRuns)
        runs.erase(runs.end() - static_cast<std::ptrdiff_t>(kJournalRuns - 1), runs.end());
    else
        runs.clear();
    for (const std::filesystem::path& old : runs)
        std::filesystem::remove_all(old, error);
    KeepWithinBounds(m_folder, Runs(), false);

    const std::filesystem::path folder = m_folder / RunFolderName(number);
    if (!std::filesystem::create_directory(folder, error) ||
        !AppendToFile(folder / kRunFileName, std::string(description) + "\n", AppendReach::OnDisk))
        return nullptr;
    return std::make_unique<RunRecorder>(folder, m_folder);
}

std::optional<std::filesystem::path> JournalStore::LastRunNotUndone() const
{
    const std::vector<std::filesystem::path> runs = Runs();
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        std::error_code error;
        if (!std::filesystem::exists(*run / kUndoneFileName, error) && !error)
            return *run;
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> JournalStore::Runs() const
{
    std::vector<std::filesystem::path> runs;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(m_folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (RunNumber(entry->path()))
            runs.push_back(entry->path());
    }
    std::sort(runs.begin(), runs.end());
    return runs;
}

} // namespace velmora
