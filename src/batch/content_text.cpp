#include "batch/content_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/code_page.h"

namespace velmora {

namespace {

/// The position of the first byte of 0x80 or more at or after at, or the end; plain ASCII text
/// is stepped over eight bytes at a time.
std::size_t NextNonAscii(std::string_view bytes, std::size_t at)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    for (std::uint64_t eight = 0; at + sizeof eight <= bytes.size(); at += sizeof eight) {
        std::memcpy(&eight, bytes.data() + at, sizeof eight);
        if ((eight & kHighBits) != 0)
            break;
    }
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80)
        ++at;
    return at;
}

/// True when every byte of text is below 0x80; eight bytes at a time, a block at once.
bool IsAscii(std::string_view text)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    constexpr std::size_t kBlock = 64;
    std::size_t at = 0;
    for (; at + kBlock <= text.size(); at += kBlock) {
        std::uint64_t block[kBlock / sizeof(std::uint64_t)];
        std::memcpy(block, text.data() + at, kBlock);
        std::uint64_t any = 0;
        for (const std::uint64_t eight : block)
            any |= eight;
        if ((any & kHighBits) != 0)
            return false;
    }
    return NextNonAscii(text, at) == text.size();
}

/// Every occurrence of oldText replaced by newText, left to right without overlaps, found by a
/// byte search.
std::string ReplaceBytes(std::string_view text, std::string_view oldText, std::string_view newText)
{
    if (oldText.empty())
        return std::string(text);
    // A replacement of the same length is written over a copy, without building the text anew.
    if (newText.size() == oldText.size()) {
        std::string result(text);
        for (std::size_t found = text.find(oldText); found != std::string_view::npos;
             found = text.find(oldText, found + oldText.size()))
            std::copy(newText.begin(), newText.end(), result.begin() + static_cast<std::ptrdiff_t>(found));
        return result;
    }
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t found = text.find(oldText); found != std::string_view::npos; found = text.find(oldText, copied)) {
        result.append(text, copied, found - copied);
        result.append(newText);
        copied = found + oldText.size();
    }
    result.append(text, copied);
    return result;
}

/// What a document's bytes look like as UTF-8.
struct Utf8Shape
{
    bool valid = true;
    bool nonAscii = false;  // holds a character beyond ASCII
    bool longForms = false; // holds a three- or four-byte sequence
    bool onlyLatin = true;  // every character beyond ASCII lies in U+00A0..U+017F
};

Utf8Shape ShapeOfUtf8(std::string_view bytes)
{
    Utf8Shape shape;
    for (std::size_t at = NextNonAscii(bytes, 0); at < bytes.size(); at = NextNonAscii(bytes, at)) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        std::size_t length = 0;
        char32_t character = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            character = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            character = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            character = lead & 0x07;
        } else {
            return {.valid = false};
        }
        if (at + length > bytes.size())
            return {.valid = false};
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(bytes[at + i]);
            if ((next & 0xC0) != 0x80)
                return {.valid = false};
            character = (character << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond the last character are not UTF-8.
        constexpr char32_t kLowest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (character < kLowest[length] || (character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF)
            return {.valid = false};
        shape.nonAscii = true;
        shape.longForms = shape.longForms || length > 2;
        shape.onlyLatin = shape.onlyLatin && character >= 0xA0 && character <= 0x17F;
        at += length;
    }
    return shape;
}

/// True when a byte search for a separator finds exactly the separators SplitContent finds: no
/// UTF-8 character holds an ASCII byte, and a code page text without double-byte characters (most
/// documents) holds none either, where a search that steps over them would walk it byte by byte.
bool SplitsByBytes(std::string_view text, ContentEncoding encoding)
{
    return encoding == ContentEncoding::Utf8 || IsAscii(text);
}

/// Calls visit with each piece of text between separators, found by a byte search, in order.
template <typename Visit>
void ForEachPieceByBytes(std::string_view text, std::string_view separator, Visit&& visit)
{
    if (text.empty())
        return;
    if (separator.empty())
        return visit(text);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string_view::npos) {
            visit(text.substr(start));
            break;
        }
        visit(text.substr(start, found - start));
        start = found + separator.size();
    }
}

/// Appends text's pieces between single-byte separators, each followed by terminator, in one
/// pass over the bytes: words are short, so a search for each would cost more than the bytes.
void AppendPiecesBetweenBytes(std::string& out, std::string_view text, char separator, std::string_view terminator)
{
    if (text.empty())
        return;
    // Room for the most the pieces can take (every byte a separator), cut back to what they took.
    const std::size_t at = out.size();
    out.resize(at + (text.size() + 1) * std::max<std::size_t>(terminator.size(), 1));
    char* next = out.data() + at;
    // Byte by byte: a call to copy the terminator's few bytes would cost more.
    const auto terminate = [&next, terminator] {
        for (const char byte : terminator)
            *next++ = byte;
    };
    for (const char byte : text) {
        if (byte == separator)
            terminate();
        else
            *next++ = byte;
    }
    // A separator at the very end ends the last piece; otherwise a terminator follows it.
    if (text.back() != separator)
        terminate();
    out.resize(static_cast<std::size_t>(next - out.data()));
}

} // namespace

// GBK comes first, since that is what people here write: short GBK texts are often valid UTF-8 as
// well, so only a byte-order mark, a three- or four-byte sequence or accented Latin letters alone
// make valid UTF-8 a UTF-8 document. (Valid UTF-8 without longer sequences is always GBK-shaped:
// each two-byte sequence is a lead and a trail byte of code page 936.)
ContentEncoding DocumentEncodingOf(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8ByteOrderMark))
        return ContentEncoding::Utf8;
    const Utf8Shape shape = ShapeOfUtf8(bytes);
    const bool utf8 = shape.valid && shape.nonAscii && (shape.longForms || shape.onlyLatin);
    return utf8 ? ContentEncoding::Utf8 : ContentEncoding::CodePage936;
}

std::string_view TextOfContent(std::string_view bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

std::optional<std::string> ExactlyIn(std::string_view utf8, ContentEncoding encoding)
{
    if (encoding == ContentEncoding::Utf8)
        return std::string(utf8);
    std::string local = LocalFromUtf8(utf8);
    if (Utf8FromLocal(local) != utf8)
        return std::nullopt;
    return local;
}

std::string Utf8Of(std::string_view text, ContentEncoding encoding)
{
    return encoding == ContentEncoding::Utf8 ? std::string(text) : Utf8FromLocal(text);
}

std::vector<std::string> SplitContent(std::string_view text, std::string_view separator, ContentEncoding encoding)
{
    std::vector<std::string> pieces;
    ContentPieces(text, encoding).ForEach(text, separator, [&pieces](std::string_view piece) {
        pieces.emplace_back(piece);
    });
    return pieces;
}

// A part of a text that a byte search splits exactly is split exactly by one too.
ContentPieces::ContentPieces(std::string_view document, ContentEncoding encoding)
    : m_byBytes(SplitsByBytes(document, encoding))
{}

void ContentPieces::ForEach(std::string_view text, std::string_view separator,
                            const std::function<void(std::string_view piece)>& visit) const
{
    if (!m_byBytes)
        return ForEachTextPiece(text, separator, visit);
    ForEachPieceByBytes(text, separator, visit);
}

std::optional<std::string_view> ContentPieces::First(std::string_view text, std::string_view separator) const
{
    if (text.empty())
        return std::nullopt;
    if (!m_byBytes) {
        std::optional<std::string_view> first;
        ForEachTextPiece(text, separator, [&first](std::string_view piece) {
            if (!first)
                first = piece;
        });
        return first;
    }
    return separator.empty() ? text : text.substr(0, text.find(separator));
}

void ContentPieces::AppendEach(std::string& out, std::string_view text, std::string_view separator,
                               std::string_view terminator) const
{
    const auto append = [&out, terminator](std::string_view piece) { out.append(piece).append(terminator); };
    if (!m_byBytes)
        return ForEachTextPiece(text, separator, append);
    if (separator.size() == 1)
        return AppendPiecesBetweenBytes(out, text, separator.front(), terminator);
    ForEachPieceByBytes(text, separator, append);
}

std::string ReplaceContent(std::string_view text, std::string_view oldText, std::string_view newText,
                           ContentEncoding encoding)
{
    if (!SplitsByBytes(text, encoding))
        return ReplaceText(text, oldText, newText, true);
    return ReplaceBytes(text, oldText, newText);
}

// The typed text is characters, so the file is searched for both of its forms. A file may hold
// both (an ASCII text, or GBK bytes that read as UTF-8 too): the whole document decides then.
TextReplacement::TextReplacement(std::string_view findUtf8, std::string_view replacementUtf8)
    : m_findUtf8(findUtf8), m_replacementUtf8(replacementUtf8),
      m_find936(ExactlyIn(findUtf8, ContentEncoding::CodePage936)),
      m_replacement936(ExactlyIn(replacementUtf8, ContentEncoding::CodePage936))
{}

std::optional<std::string> TextReplacement::In(std::string_view content) const
{
    if (m_findUtf8.empty())
        return std::nullopt;
    // ASCII bytes alone (most files) are valid UTF-8, hold no double-byte character and make a
    // code page 936 document: byte searches answer every question then.
    const bool ascii = IsAscii(content);
    const bool inUtf8 = (ascii || ShapeOfUtf8(content).valid) && content.find(m_findUtf8) != std::string_view::npos;
    const bool in936 =
        m_find936 && (ascii ? content.find(*m_find936) != std::string_view::npos : FindText(content, *m_find936) > 0);
    if (!inUtf8 && !in936)
        return std::nullopt;
    const ContentEncoding bothRead = ascii ? ContentEncoding::CodePage936 : DocumentEncodingOf(content);
    const ContentEncoding encoding =
        inUtf8 && in936 ? bothRead : (inUtf8 ? ContentEncoding::Utf8 : ContentEncoding::CodePage936);
    if (encoding == ContentEncoding::Utf8)
        return ReplaceContent(content, m_findUtf8, m_replacementUtf8, encoding);
    if (!m_replacement936)
        return std::nullopt;
    return ascii ? ReplaceBytes(content, *m_find936, *m_replacement936)
                 : ReplaceContent(content, *m_find936, *m_replacement936, encoding);
}

} // namespace velmora
