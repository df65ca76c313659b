#include "batch/batch_engine.h"

#include <memory>
#include <unordered_set>

#include "batch/content_operations.h"
#include "batch/document_split.h"
#include "batch/folder_listing.h"
#include "core/time_text.h"
#include "platform/code_page.h"

namespace velmora {

namespace {

constexpr std::string_view kEveryFile = "*.*";

void RenameNumbered(const BatchInputs& inputs, BatchTools& tools)
{
    const FolderListing files = ListRunFolder(inputs, tools, FilePattern(inputs.type));
    const NativePath prefix = files.Folder() + NativePathFromUtf8(inputs.third);
    const NativePath extension = NativeFromAscii(".") + NativePathFromUtf8(inputs.type);
    NativePath path;
    NativePath newPath;
    const int count = files.Count();
    for (int k = 1; k <= count; ++k) {
        files.PathInto(k - 1, path);
        newPath.assign(prefix);
        newPath += NativeDecimal(k);
        newPath += extension;
        RenameFile(tools.folderFiles, path, newPath);
        tools.progress.Progress(k, count);
    }
}

void GiveNewExtension(const BatchInputs& inputs, BatchTools& tools)
{
    const FolderListing files = ListRunFolder(inputs, tools, FilePattern(inputs.type));
    const NativePath newExtension = NativeFromAscii(".") + NativePathFromUtf8(inputs.third);
    NativePath path;
    const int count = files.Count();
    for (int k = 1; k <= count; ++k) {
        files.PathInto(k - 1, path);
        ChangeExtension(tools.folderFiles, path, newExtension);
        tools.progress.Progress(k, count);
    }
}

void DeleteFiles(const BatchInputs& inputs, BatchTools& tools)
{
    const FolderListing files = ListRunFolder(inputs, tools, FilePattern(inputs.type));
    NativePath path;
    const int count = files.Count();
    for (int k = 1; k <= count; ++k) {
        files.PathInto(k - 1, path);
        // Where no trash takes a file, it is deleted for good.
        if (!tools.folderFiles.TrashFile(path))
            tools.folderFiles.DeleteFile(path);
        tools.progress.Progress(k, count);
    }
}

void SortByExtension(const BatchInputs& inputs, BatchTools& tools)
{
    const FolderListing files = ListRunFolder(inputs, tools, NativeFromAscii(kEveryFile));
    // Each sub-folder is made once per run rather than once per file; a move that fails because
    // its sub-folder went away meanwhile makes it again and tries once more.
    std::unordered_set<NativePath> madeFolders;
    NativePath path;
    NativePath subFolder;
    NativePath newPath;
    const int count = files.Count();
    for (int k = 1; k <= count; ++k) {
        const NativePathView name = files.Name(k - 1);
        tools.progress.Progress(k, count);
        files.PathInto(k - 1, path);
        // A name without extension makes the target its own path, which exists: the file stays.
        subFolder.assign(files.Folder());
        subFolder += ExtensionOfPath(name);
        if (subFolder.back() != kSeparator)
            subFolder += kSeparator;
        newPath.assign(subFolder);
        newPath += name;
        if (madeFolders.insert(subFolder).second)
            tools.files.EnsureFolder(subFolder);
        if (!tools.folderFiles.MoveFile(path, newPath)) {
            tools.files.EnsureFolder(subFolder);
            tools.folderFiles.MoveFile(path, newPath);
        }
        tools.progress.Progress(k, count);
    }
}

std::optional<LocalTime> ParsedLocalTime(std::string_view utf8)
{
    const DateTime parsed = ParseTimeText(LocalFromUtf8(utf8));
    if (parsed == LowestDateTime())
        return std::nullopt;
    return LocalTime{parsed.Year(), parsed.Month(), parsed.Day(), parsed.Hour(), parsed.Minute(), parsed.Second()};
}

void SetTimesOfFiles(const BatchInputs& inputs, BatchTools& tools)
{
    const FolderListing files = ListRunFolder(inputs, tools, NativeFromAscii(kEveryFile));
    // The texts are the same for every file: they are read once, not once per file.
    const std::optional<LocalTime> creation = ParsedLocalTime(inputs.type);
    const std::optional<LocalTime> access = ParsedLocalTime(inputs.fourth);
    const std::optional<LocalTime> modification = ParsedLocalTime(inputs.third);
    NativePath path;
    const int count = files.Count();
    for (int k = 1; k <= count; ++k) {
        files.PathInto(k - 1, path);
        tools.folderFiles.SetFileTimes(path, creation, access, modification);
        tools.progress.Progress(k, count);
    }
}

// Thrown between two items when the watcher asks the run to end; RunBatch catches it, so it never
// leaves the engine. Unwinding releases whatever an operation holds, a new file not yet given its
// name included, so the files stay as the items already handled left them.
struct RunStopped
{};

// Stands between the operations and the run's watcher: lets the window handle its events after each
// item as well as after each listed file, and ends the run there when the watcher asks.
class StoppableProgress final : public BatchProgress
{
public:
    explicit StoppableProgress(BatchProgress& watcher) : m_watcher(watcher) {}

    void PumpMessages() override
    {
        m_watcher.PumpMessages();
        if (m_watcher.StopRequested())
            throw RunStopped{};
    }

    void Progress(int k, int n) override
    {
        m_watcher.Progress(k, n);
        PumpMessages();
    }

    bool StopRequested() const override { return m_watcher.StopRequested(); }

private:
    BatchProgress& m_watcher;
};

void RunMode(const BatchInputs& inputs, BatchTools& tools)
{
    switch (inputs.mode) {
    case BatchMode::RenameNumbered:
        return RenameNumbered(inputs, tools);
    case BatchMode::NewExtension:
        return GiveNewExtension(inputs, tools);
    case BatchMode::Generate:
        return GenerateFiles(inputs, tools);
    case BatchMode::Delete:
        return DeleteFiles(inputs, tools);
    case BatchMode::Merge:
        return MergeDocuments(inputs, tools);
    case BatchMode::Split:
        return SplitDocument(inputs, tools);
    case BatchMode::SortByExtension:
        return SortByExtension(inputs, tools);
    case BatchMode::FileTimes:
        return SetTimesOfFiles(inputs, tools);
    case BatchMode::ReplaceContent:
        return ReplaceInFiles(inputs, tools);
    }
}

} // namespace

NativePath FilePattern(std::string_view type)
{
    return type.empty() ? NativeFromAscii(kEveryFile) : NativeFromAscii("*.") + NativePathFromUtf8(type);
}

FolderListing ListRunFolder(const BatchInputs& inputs, BatchTools& tools, NativePathView pattern)
{
    const NativePath folder = NativePathFromUtf8(inputs.folder);
    const auto pumpMessages = [&tools] { tools.progress.PumpMessages(); };
    FolderListing listing(tools.folderFiles, folder, pattern, pumpMessages);
    // Saves killed in an earlier run left their temporary files; seldom, so the folder is read
    // a second time only then.
    if (listing.HoldsTemporaries())
        tools.files.RemoveLeftoverTemporaries(folder, pumpMessages);
    return listing;
}

std::vector<NativePath> ListRunFiles(const BatchInputs& inputs, BatchTools& tools, NativePathView pattern,
                                     ListedAs listedAs)
{
    return ListedEntries(ListRunFolder(inputs, tools, pattern), listedAs);
}

void RunBatch(const BatchInputs& inputs, BatchTools& tools)
{
    StoppableProgress progress(tools.progress);
    BatchTools stoppable{tools.files, tools.folderFiles, progress};
    // The run's folder stays open while the run handles its files.
    const NativePath folder = NativePathFromUtf8(inputs.folder);
    const std::unique_ptr<FolderHold> held = tools.folderFiles.HoldFolder(folder);
    // Saves killed in an earlier run left their temporary files in the folder (the document's
    // folder when splitting). A run that lists its folder removes them as it lists it.
    if (inputs.mode == BatchMode::Split || inputs.mode == BatchMode::Generate)
        tools.files.RemoveLeftoverTemporaries(
            inputs.mode == BatchMode::Split ? FolderOfPath(SplitDocumentPath(inputs.folder)) : folder,
            [&tools] { tools.progress.PumpMessages(); });
    try {
        RunMode(inputs, stoppable);
    } catch (const RunStopped&) {
        // Ended between two items, as the watcher asked.
    }
}

} // namespace velmora
