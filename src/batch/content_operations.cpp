#include "batch/content_operations.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "batch/content_text.h"
#include "batch/text_marks.h"
#include "batch/word_table.h"
#include "core/number_text.h"
#include "platform/code_page.h"

namespace velmora {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kLinesBetweenPumps = 4096;

int CountOf(std::string_view utf8)
{
    const double number = std::trunc(TextToNumber(LocalFromUtf8(utf8)));
    return number <= 0 ? 0 : static_cast<int>(std::min<double>(number, INT_MAX));
}

/// The new lines of each key file, gathered from a document in one pass over its lines; keys in
/// the order of their first line. Each first word is turned into its key file once, however many
/// lines it begins.
class KeyFiles
{
public:
    KeyFiles(NativePath folder, ContentEncoding encoding, const ContentPieces& pieces)
        : m_folder(std::move(folder)), m_encoding(encoding), m_pieces(pieces)
    {}

    /// Adds the words of a line, one per line, to the key file its first word names; a line whose
    /// first word names no file in the document's folder is left out.
    void AddLine(std::string_view line, std::string_view firstWord)
    {
        const std::optional<std::size_t> slot = SlotOfWord(firstWord);
        if (!slot)
            return;
        Key& key = m_keys[*slot];
        m_pieces.AppendEach(key.text, line, " ", kLineEnd);
        ++key.lines;
    }

    /// How many of the document's lines the key files hold.
    int LinesHeld() const
    {
        int lines = 0;
        for (const Key& key : m_keys)
            lines += key.lines;
        return lines;
    }

    /// Calls visit with each key file, its new text and how many of the document's lines it holds.
    void
    ForEachKeyFile(const std::function<void(const NativePath& keyFile, std::string_view text, int lines)>& visit) const
    {
        for (const Key& key : m_keys)
            visit(key.file, key.text, key.lines);
    }

private:
    struct Key
    {
        NativePath file;
        std::string text;
        int lines = 0;
    };

    std::optional<std::size_t> SlotOfWord(std::string_view firstWord)
    {
        if (const std::optional<std::size_t>* known = m_slotOfWord.Find(firstWord))
            return *known;
        const std::optional<std::size_t> slot = SlotOfFile(KeyFileOf(firstWord));
        m_slotOfWord.Add(firstWord, slot);
        return slot;
    }

    std::optional<NativePath> KeyFileOf(std::string_view firstWord) const
    {
        const NativePath keyName = NativePathFromUtf8(Utf8Of(firstWord, m_encoding)) + NativeFromAscii(".TXT");
        // A first word holding a separator or another forbidden character would name a file
        // outside the document's folder, or none at all.
        NativePath keyFile = m_folder + keyName;
        if (HasForbiddenChar(keyName) || !IsValidFilePath(keyFile))
            return std::nullopt;
        return keyFile;
    }

    // Different words can name the same file: code page bytes without a character convert alike.
    std::optional<std::size_t> SlotOfFile(std::optional<NativePath> keyFile)
    {
        if (!keyFile)
            return std::nullopt;
        const auto [found, added] = m_slotOfFile.try_emplace(*keyFile, m_keys.size());
        if (added)
            m_keys.push_back({.file = std::move(*keyFile), .text = {}, .lines = 0});
        return found->second;
    }

    NativePath m_folder;
    ContentEncoding m_encoding;
    const ContentPieces& m_pieces;
    WordTable<std::optional<std::size_t>> m_slotOfWord; // views into the document
    std::unordered_map<NativePath, std::size_t> m_slotOfFile;
    std::vector<Key> m_keys;
};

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
// the result is the same and the cost no longer grows with the square of the file. A line is done
// once its key file is written, so the bar follows the writing, where the time goes.
void AppendToKeyFiles(const KeyFiles& keyFiles, int lines, BatchTools& tools)
{
    if (lines == 0)
        return;
    int linesDone = lines - keyFiles.LinesHeld(); // those without a key file
    if (linesDone > 0)
        tools.progress.Progress(linesDone, lines);
    std::string buffer; // every old key file is read into it in turn
    keyFiles.ForEachKeyFile([&](const NativePath& keyFile, std::string_view added, int keyLines) {
        AppendToKeyFile(keyFile, added, buffer, tools);
        linesDone += keyLines;
        tools.progress.Progress(linesDone, lines);
    });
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

void GenerateFiles(const BatchInputs& inputs, BatchTools& tools)
{
    const int count = CountOf(inputs.third);
    const NativePath folder = WithTrailingSeparator(NativePathFromUtf8(inputs.folder));
    const NativePath extension = NativeFromAscii(".") + NativePathFromUtf8(inputs.type);
    for (int i = 1; i <= count; ++i) {
        const NativePath file = StoredPath(folder + NativeDecimal(i) + extension);
        if (!FileNameOfPath(file, true).empty())
            tools.folderFiles.WriteFile(file, inputs.fourth);
        tools.progress.Progress(i, count);
    }
}

void MergeDocuments(const BatchInputs& inputs, BatchTools& tools)
{
    const std::vector<NativePath> files = ListRunFiles(inputs, tools, FilePattern(inputs.type), ListedAs::FullPaths);
    const NativePath summaryFile = StoredPath(WithTrailingSeparator(NativePathFromUtf8(inputs.folder)) +
                                              NativePathFromUtf8("汇总.") + NativePathFromUtf8(inputs.type));
    // The summary goes to the disk as it grows rather than being gathered in memory first: the
    // sources together may be far larger than the memory one run should take. It still replaces
    // the old summary only once complete. The sources' bytes are copied as they are, whatever
    // their encoding, by the system where it can.
    const std::unique_ptr<FileReplacement> summary = tools.folderFiles.ReplaceInPieces(summaryFile);
    bool writing = summary && summary->Append(inputs.fourth);
    const int count = static_cast<int>(files.size());
    for (int k = 1; k <= count; ++k) {
        // A source that cannot be read (a link leading out of the folder, a FIFO or device) is
        // passed over.
        if (writing)
            writing = summary->AppendTextOf(files[k - 1]) != AppendedText::WriteFailed;
        tools.progress.Progress(k, count);
    }
    if (writing)
        summary->Commit();
}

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
    KeyFiles keyFiles(FolderOfPath(document), encoding, pieces);
    int lines = 0;
    pieces.ForEach(expanded, kLineEnd, [&](std::string_view line) {
        // Gathering writes nothing: the window is let in now and then, and may end the run here.
        if (++lines % kLinesBetweenPumps == 0)
            tools.progress.PumpMessages();
        if (const std::optional<std::string_view> firstWord = pieces.First(line, " "))
            keyFiles.AddLine(line, *firstWord);
    });
    AppendToKeyFiles(keyFiles, lines, tools);
}

void ReplaceInFiles(const BatchInputs& inputs, BatchTools& tools)
{
    const std::vector<NativePath> files = ListRunFiles(inputs, tools, FilePattern(inputs.type), ListedAs::FullPaths);
    const int count = static_cast<int>(files.size());
    const TextReplacement replacement(inputs.third, inputs.fourth);
    std::string buffer;
    for (int k = 1; k <= count; ++k) {
        const NativePath& file = files[k - 1];
        const std::optional<std::string_view> content = tools.folderFiles.ReadFileInto(file, buffer);
        // Text ends at a zero byte, so a file holding one is not text: rewriting its text alone
        // would cut it short. A file that cannot be read is not emptied either.
        if (content && content->find('\0') == std::string_view::npos) {
            if (const std::optional<std::string> newContent = replacement.In(*content))
                tools.folderFiles.WriteFile(file, *newContent);
        }
        tools.progress.Progress(k, count);
    }
}

} // namespace velmora
