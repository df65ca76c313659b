#include "batch/journal_store.h"

#include <algorithm>
#include <charconv>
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

std::uint64_t BoundHere(const std::filesystem::path& store, std::uint64_t sizeBound)
{
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(store, error);
    return JournalBound(sizeBound, error ? 0 : space.available);
}

// Oldest runs leave first; the newest run is spared.
void KeepWithinBounds(const std::filesystem::path& store, const std::vector<std::filesystem::path>& runs,
                      std::uint64_t sizeBound)
{
    std::vector<std::uint64_t> sizes;
    sizes.reserve(runs.size());
    for (const std::filesystem::path& run : runs)
        sizes.push_back(FolderSize(run));
    const std::size_t drop = RunsToDrop(sizes, BoundHere(store, sizeBound));
    std::error_code ignored;
    for (std::size_t i = 0; i < drop; ++i)
        std::filesystem::remove_all(runs[i], ignored);
}

} // namespace

std::uint64_t JournalBound(std::uint64_t sizeBound, std::uint64_t freeSpace)
{
    return std::min(sizeBound, freeSpace / 10);
}

std::size_t RunsToDrop(const std::vector<std::uint64_t>& sizesOldestFirst, std::uint64_t bound)
{
    std::uint64_t total = std::accumulate(sizesOldestFirst.begin(), sizesOldestFirst.end(), std::uint64_t{0});
    std::size_t drop = 0;
    while (drop + 1 < sizesOldestFirst.size() && (sizesOldestFirst.size() - drop > kJournalRuns || total > bound)) {
        total -= sizesOldestFirst[drop];
        ++drop;
    }
    return drop;
}

RunRecorder::RunRecorder(std::filesystem::path folder, std::filesystem::path store, std::uint64_t sizeBound,
                         std::uint64_t keptBound)
    : m_folder(std::move(folder)), m_store(std::move(store)), m_sizeBound(sizeBound), m_keptBound(keptBound),
      m_changes(m_folder / kChangesFileName),
      m_sync(m_folder / kChangesFileName, kSyncInterval, m_folder / kRunFileName)
{}

RunRecorder::~RunRecorder()
{
    m_changes.Close();
    m_sync.Finish();
    try {
        // A run that changed nothing leaves nothing to undo, and must not use up an undo step or
        // a place among the runs kept.
        std::error_code ignored;
        if (!m_recorded)
            std::filesystem::remove_all(m_folder, ignored);
        KeepWithinBounds(m_store, JournalStore(m_store).Runs(), m_sizeBound);
    } catch (...) {
        // A journal that cannot be trimmed now is trimmed when a later run ends.
    }
}

void RunRecorder::Record(const JournalChange& change)
{
    // A change that cannot be recorded is still made: the run is not held up by its journal.
    // Handed to the system at once, a change survives the run being killed; synced now and then
    // rather than once a change, and on a thread of its own, the journal costs a run over many
    // files little time and never holds up the window for the disk.
    // A failed write (a full disk) does not end the recording of later changes.
    WriteJournalLine(change, m_line);
    if (m_changes.Append(m_line))
        m_sync.Written();
    m_recorded = true;
}

// The writer puts the previous content there itself: as the old file under a second name where it
// can, so that it costs no copy. A linked content counts as much as a copy: it keeps the old
// blocks from being freed.
std::optional<KeptPlace> RunRecorder::PlaceForPreviousContent(std::uint64_t size)
{
    if (size > m_keptBound - m_keptBytes)
        return std::nullopt;
    std::error_code error;
    const std::filesystem::path keptFolder = m_folder / kKeptFolderName;
    if (m_keptCount == 0 && !std::filesystem::create_directory(keptFolder, error) && error)
        return std::nullopt;
    const std::filesystem::path name = std::filesystem::path(kKeptFolderName) / std::to_string(++m_keptCount);
    m_keptBytes += size;
    return KeptPlace{name.native(), m_folder / name, size};
}

void RunRecorder::GiveBack(const KeptPlace& place)
{
    std::error_code ignored;
    std::filesystem::remove(place.path, ignored);
    m_keptBytes -= place.size;
}

std::unique_ptr<RunRecorder> JournalStore::StartRun(std::string_view description)
{
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    if (error)
        return nullptr;
    // What a run keeps may come from private folders: only this user may look into the journal.
    std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, error);
    const std::vector<std::filesystem::path> runs = Runs();
    const std::uint64_t number = runs.empty() ? 1 : RunNumber(runs.back()).value_or(0) + 1;
    const std::filesystem::path folder = m_folder / RunFolderName(number);
    // The run's description goes on the disk on the recorder's thread, before any of its changes:
    // the run does not wait for the disk to begin.
    if (!std::filesystem::create_directory(folder, error) ||
        !AppendToFile(folder / kRunFileName, std::string(description) + "\n", AppendReach::Written))
        return nullptr;
    // The older runs leave when this one ends, off the window's thread, as far as the bounds
    // need: removing a run that kept many previous contents can take seconds.
    return std::make_unique<RunRecorder>(folder, m_folder, m_sizeBound, BoundHere(m_folder, m_sizeBound));
}

void JournalStore::FinishRun(std::unique_ptr<RunRecorder> run)
{
    WaitForFinishedRun();
    if (run)
        m_finishing = std::jthread([finished = std::move(run)]() mutable { finished.reset(); });
}

void JournalStore::WaitForFinishedRun()
{
    if (m_finishing.joinable())
        m_finishing.join();
}

std::optional<std::filesystem::path> JournalStore::LastRunNotUndone()
{
    const std::vector<std::filesystem::path> runs = Runs();
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        std::error_code error;
        if (!std::filesystem::exists(*run / kUndoneFileName, error) && !error)
            return *run;
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> JournalStore::Runs()
{
    WaitForFinishedRun();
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
