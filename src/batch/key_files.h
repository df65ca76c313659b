#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "batch/content_text.h"
#include "batch/word_table.h"
#include "platform/native_path.h"

namespace velmora {

/// The line end of a split's document and of its key files alike.
inline constexpr std::string_view kLineEnd = "\r\n";

/// The lines of a document gathered per key file, keys in the order of their first line. Each
/// first word is turned into its key file once, however many lines it begins. The lines stay in
/// the document, each known by where it starts and chained to the next of its key file: a few
/// bytes a line, where copying their words out at once would take fresh memory for all of them.
class KeyFiles
{
public:
    /// A key file and the first and last of its lines.
    struct Key
    {
        NativePath file;
        std::uint32_t firstLine = 0;
        std::uint32_t lastLine = 0;
        int lines = 0;
    };

    /// text: the document, cut into lines by pieces; folder: the document's, ending in a
    /// separator. All three outlive this object. lines: how many lines will be added at most.
    KeyFiles(std::string_view text, NativePathView folder, ContentEncoding encoding, const ContentPieces& pieces,
             std::size_t lines);

    /// How many lines a part of the document has at most.
    static std::size_t LinesAtMost(std::string_view part);

    /// Adds the next line of the document, every one in turn, to the key file its first word
    /// names; a line without words, or whose first word names no file in the document's folder,
    /// is left out.
    void AddLine(std::string_view line);

    /// Takes over the lines of the part of the document that follows this one's part, gathered
    /// apart by key files of the same document and folder.
    void Append(KeyFiles&& later);

    /// How many lines were added.
    int Lines() const { return static_cast<int>(m_lineStarts.size()); }

    /// The key files, in the order of their first line.
    const std::vector<Key>& Keys() const { return m_keys; }

    /// How many of the lines the key files hold.
    int LinesHeld() const;

    /// Appends to out the words of the key file's lines, one per line.
    void AppendText(const Key& key, std::string& out) const;

private:
    static constexpr std::uint32_t kNoLine = UINT32_MAX;

    std::string_view LineAt(std::uint32_t line) const;
    /// Chains lines, first to last and lines of them, after those the key file holds.
    void Chain(Key& key, std::uint32_t firstLine, std::uint32_t lastLine, int lines);
    std::optional<std::size_t> SlotOfWord(std::string_view firstWord);
    std::optional<NativePath> KeyFileOf(std::string_view firstWord) const;
    std::optional<std::size_t> SlotOfFile(std::optional<NativePath> keyFile);

    std::string_view m_text;
    NativePathView m_folder;
    ContentEncoding m_encoding;
    const ContentPieces& m_pieces;
    std::vector<std::size_t> m_lineStarts; // every line's, into the text
    std::vector<std::uint32_t> m_nextLine; // the next line of the same key file
    std::size_t m_lastLineEnd = 0;
    WordTable<std::optional<std::size_t>> m_slotOfWord; // views into the text
    std::unordered_map<NativePath, std::size_t> m_slotOfFile;
    std::vector<Key> m_keys;
};

} // namespace velmora
