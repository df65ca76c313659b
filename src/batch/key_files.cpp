#include "batch/key_files.h"

#include <cstring>
#include <utility>

#include "batch/path_rules.h"

namespace velmora {

namespace {

/// How often byte occurs in text; a block of bytes at a time, which the compiler turns into
/// vector instructions where a plain count stays byte by byte.
std::size_t CountOfByte(std::string_view text, char byte)
{
    constexpr std::size_t kBlock = 64;
    std::size_t count = 0;
    std::size_t at = 0;
    for (; at + kBlock <= text.size(); at += kBlock) {
        char block[kBlock];
        std::memcpy(block, text.data() + at, kBlock);
        unsigned found = 0;
        for (const char each : block)
            found += each == byte ? 1 : 0;
        count += found;
    }
    for (; at < text.size(); ++at)
        count += text[at] == byte ? 1 : 0;
    return count;
}

} // namespace

KeyFiles::KeyFiles(std::string_view text, NativePathView folder, ContentEncoding encoding, const ContentPieces& pieces,
                   std::size_t lines)
    : m_text(text), m_folder(folder), m_encoding(encoding), m_pieces(pieces)
{
    m_lineStarts.reserve(lines);
    m_nextLine.reserve(lines);
}

// Every line but the last ends in a line end, so the line ends' last byte bounds the lines.
std::size_t KeyFiles::LinesAtMost(std::string_view part)
{
    return CountOfByte(part, kLineEnd.back()) + 1;
}

void KeyFiles::AddLine(std::string_view line)
{
    const auto added = static_cast<std::uint32_t>(m_lineStarts.size());
    m_lineStarts.push_back(static_cast<std::size_t>(line.data() - m_text.data()));
    m_nextLine.push_back(kNoLine);
    m_lastLineEnd = m_lineStarts.back() + line.size();
    const std::optional<std::string_view> firstWord = m_pieces.First(line, " ");
    const std::optional<std::size_t> slot = firstWord ? SlotOfWord(*firstWord) : std::nullopt;
    if (!slot)
        return;
    Chain(m_keys[*slot], added, added, 1);
}

void KeyFiles::Chain(Key& key, std::uint32_t firstLine, std::uint32_t lastLine, int lines)
{
    (key.lines == 0 ? key.firstLine : m_nextLine[key.lastLine]) = firstLine;
    key.lastLine = lastLine;
    key.lines += lines;
}

// The later lines' numbers follow this part's; a key file of both parts chains its later lines
// after its own.
void KeyFiles::Append(KeyFiles&& later)
{
    const auto offset = static_cast<std::uint32_t>(m_lineStarts.size());
    m_lineStarts.insert(m_lineStarts.end(), later.m_lineStarts.begin(), later.m_lineStarts.end());
    for (const std::uint32_t next : later.m_nextLine)
        m_nextLine.push_back(next == kNoLine ? kNoLine : next + offset);
    if (!later.m_lineStarts.empty())
        m_lastLineEnd = later.m_lastLineEnd;
    for (Key& key : later.m_keys) {
        const auto [found, added] = m_slotOfFile.try_emplace(key.file, m_keys.size());
        if (added)
            m_keys.push_back({.file = std::move(key.file), .firstLine = 0, .lastLine = 0, .lines = 0});
        Chain(m_keys[found->second], key.firstLine + offset, key.lastLine + offset, key.lines);
    }
}

int KeyFiles::LinesHeld() const
{
    int lines = 0;
    for (const Key& key : m_keys)
        lines += key.lines;
    return lines;
}

void KeyFiles::AppendText(const Key& key, std::string& out) const
{
    if (key.lines == 0)
        return;
    for (std::uint32_t line = key.firstLine; line != kNoLine; line = m_nextLine[line])
        m_pieces.AppendEach(out, LineAt(line), " ", kLineEnd);
}

// The lines follow each other in the text, a line end between two.
std::string_view KeyFiles::LineAt(std::uint32_t line) const
{
    const std::size_t start = m_lineStarts[line];
    const std::size_t end = line + 1 < m_lineStarts.size() ? m_lineStarts[line + 1] - kLineEnd.size() : m_lastLineEnd;
    return m_text.substr(start, end - start);
}

std::optional<std::size_t> KeyFiles::SlotOfWord(std::string_view firstWord)
{
    if (const std::optional<std::size_t>* known = m_slotOfWord.Find(firstWord))
        return *known;
    const std::optional<std::size_t> slot = SlotOfFile(KeyFileOf(firstWord));
    m_slotOfWord.Add(firstWord, slot);
    return slot;
}

std::optional<NativePath> KeyFiles::KeyFileOf(std::string_view firstWord) const
{
    const NativePath keyName = NativePathFromUtf8(Utf8Of(firstWord, m_encoding)) + NativeFromAscii(".TXT");
    // A first word holding a separator or another forbidden character would name a file
    // outside the document's folder, or none at all.
    NativePath keyFile = NativePath(m_folder) + keyName;
    if (HasForbiddenChar(keyName) || !IsValidFilePath(keyFile))
        return std::nullopt;
    return keyFile;
}

// Different words can name the same file: code page bytes without a character convert alike.
std::optional<std::size_t> KeyFiles::SlotOfFile(std::optional<NativePath> keyFile)
{
    if (!keyFile)
        return std::nullopt;
    const auto [found, added] = m_slotOfFile.try_emplace(*keyFile, m_keys.size());
    if (added)
        m_keys.push_back({.file = std::move(*keyFile), .firstLine = 0, .lastLine = 0, .lines = 0});
    return found->second;
}

} // namespace velmora
