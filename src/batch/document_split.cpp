#include "batch/document_split.h"

#include <filesystem>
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
    KeyFiles keyFiles(expanded, folder, encoding, pieces);
    pieces.ForEach(expanded, kLineEnd, [&](std::string_view line) {
        keyFiles.AddLine(line);
        if (keyFiles.Lines() % kLinesBetweenPumps == 0)
            tools.progress.PumpMessages();
    });
    AppendToKeyFiles(keyFiles, tools);
}

} // namespace velmora
