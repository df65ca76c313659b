#include "batch/document_split.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "batch/content_text.h"
#include "batch/key_files.h"
#include "batch/key_texts_ahead.h"
#include "batch/path_rules.h"
#include "batch/text_marks.h"

namespace velmora {

namespace {

// Gathering writes nothing: the window is let in every so many lines, and may end the run there.
constexpr int kLinesBetweenPumps = 4096;
// Below this a second thread costs about what it saves.
constexpr std::size_t kSmallestSharedDocument = std::size_t{1} << 20;

/// Ends the gathering of the document's second half, which has no window to let in.
struct GatheringEnded
{};

/// Gathers the lines of a part of the document into key files, calling everyFewLines between
/// lines now and then.
void Gather(std::string_view part, const ContentPieces& pieces, KeyFiles& keyFiles,
            const std::function<void()>& everyFewLines)
{
    pieces.ForEach(part, kLineEnd, [&](std::string_view line) {
        keyFiles.AddLine(line);
        if (keyFiles.Lines() % kLinesBetweenPumps == 0)
            everyFewLines();
    });
}

/// Where the second half of a document's lines starts, to be gathered beside the first on a
/// thread of its own; the text's end where that is not worth it, or where a line end found by
/// bytes from the middle could lie inside a character. (Only where bytes find the lines does
/// gathering convert no text, which a second thread must not.)
std::size_t SecondHalfStart(std::string_view text, const ContentPieces& pieces)
{
    if (text.size() < kSmallestSharedDocument || !pieces.FoundByBytes())
        return text.size();
    const std::size_t lineEnd = text.find(kLineEnd, text.size() / 2);
    return lineEnd == std::string_view::npos ? text.size() : lineEnd + kLineEnd.size();
}

/// The document's lines gathered into key files, the second half of a large document on a thread
/// of its own beside the first. Only the first half lets the window in; a run ended there ends the
/// second half too.
KeyFiles GatherLines(std::string_view text, NativePathView folder, ContentEncoding encoding,
                     const ContentPieces& pieces, BatchProgress& progress)
{
    const std::size_t secondStart = SecondHalfStart(text, pieces);
    const std::string_view secondPart = text.substr(secondStart);
    KeyFiles first(text, folder, encoding, pieces, KeyFiles::LinesAtMost(text));
    KeyFiles second(text, folder, encoding, pieces, secondPart.empty() ? 0 : KeyFiles::LinesAtMost(secondPart));
    std::atomic<bool> ended = false;
    // Where no thread can be started, the second half is gathered when it is waited for.
    std::future<void> secondHalf;
    if (!secondPart.empty()) {
        secondHalf = std::async(std::launch::async | std::launch::deferred, [&] {
            try {
                Gather(secondPart, pieces, second, [&ended] {
                    if (ended)
                        throw GatheringEnded{};
                });
            } catch (const GatheringEnded&) {
            }
        });
    }
    try {
        Gather(text.substr(0, secondStart), pieces, first, [&progress] { progress.PumpMessages(); });
    } catch (...) {
        ended = true;
        throw; // the second half's future waits for it as it ends
    }
    if (secondHalf.valid()) {
        secondHalf.get();
        first.Append(std::move(second));
    }
    return first;
}

// A key file that is there but cannot be read is not replaced by the new lines alone, and one that
// appears while the new one is written is not replaced by it.
void AppendToKeyFile(const NativePath& keyFile, std::string_view added, std::string& buffer, BatchTools& tools)
{
    std::optional<std::string_view> existing;
    std::unique_ptr<FileReplacement> replacement;
    if (tools.files.Exists(keyFile)) {
        existing = tools.folderFiles.ReadFileInto(keyFile, buffer);
        if (!existing)
            return;
        replacement = tools.folderFiles.ReplaceInPieces(keyFile);
    } else {
        replacement = tools.folderFiles.CreateInPieces(keyFile);
    }
    if (replacement && replacement->Append(existing.value_or(std::string_view())) && replacement->Append(added))
        replacement->Commit();
}

// Each key file is read and written once, with all its new lines, rather than once per word:
// the result is the same and the cost no longer grows with the square of the file. The texts are
// made ahead while the system writes. A line is done once its key file is written, so the bar
// follows the writing, where the time goes.
void AppendToKeyFiles(const KeyFiles& keyFiles, BatchTools& tools)
{
    const int lines = keyFiles.Lines();
    if (lines == 0)
        return;
    int linesDone = lines - keyFiles.LinesHeld(); // those without a key file
    if (linesDone > 0)
        tools.progress.Progress(linesDone, lines);
    KeyTextsAhead texts(keyFiles);
    std::string buffer; // every old key file is read into it in turn
    for (const KeyFiles::Key& key : keyFiles.Keys()) {
        AppendToKeyFile(key.file, texts.Next(), buffer, tools);
        linesDone += key.lines;
        tools.progress.Progress(linesDone, lines);
    }
}

/// The document's text with its marks expanded into storage, or the text itself when it holds
/// none (most documents): a large document is then split without a copy.
std::string_view ExpandedText(std::string_view text, ContentEncoding encoding, std::string& storage)
{
    if (!HoldsTextMarks(text))
        return text;
    storage = ExpandTextMarks(text, encoding);
    return storage;
}

} // namespace

// The key files go beside the document, so a relative path needs the folder it is relative to.
NativePath SplitDocumentPath(std::string_view folderText)
{
    std::error_code noAbsolutePath;
    NativePath document =
        std::filesystem::absolute(std::filesystem::path(NativePathFromUtf8(folderText)), noAbsolutePath).native();
    return noAbsolutePath ? NativePath() : document;
}

void SplitDocument(const BatchInputs& inputs, BatchTools& tools)
{
    const NativePath document = SplitDocumentPath(inputs.folder);
    if (document.empty())
        return;
    const std::optional<std::string> content = tools.files.ReadFile(document);
    if (!content)
        return;
    std::string_view text = TextOfContent(*content);
    const ContentEncoding encoding = DocumentEncodingOf(text);
    if (text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(kUtf8ByteOrderMark.size());
    std::string expandedStorage;
    const std::string_view expanded = ExpandedText(text, encoding, expandedStorage);

    const ContentPieces pieces(expanded, encoding);
    const NativePath folder = FolderOfPath(document);
    const KeyFiles keyFiles = GatherLines(expanded, folder, encoding, pieces, tools.progress);
    AppendToKeyFiles(keyFiles, tools);
}

} // namespace velmora
