#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/text.h"

namespace velmora {

/// How the bytes of a file are read as text.
enum class ContentEncoding
{
    Utf8,
    CodePage936, // double-byte characters stepped over
};

/// The encoding a whole document is read in: code page 936 unless its bytes can only, or most
/// likely, be UTF-8.
ContentEncoding DocumentEncodingOf(std::string_view bytes);

/// The UTF-8 byte-order mark, which a UTF-8 document may begin with.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

/// The text of a file: its bytes up to the first zero byte.
std::string_view TextOfContent(std::string_view bytes);

/// A text typed in the window (UTF-8) in the given encoding, or nothing when the encoding cannot
/// hold it exactly (then it can never be found in such a file).
std::optional<std::string> ExactlyIn(std::string_view utf8, ContentEncoding encoding);

/// A text of the given encoding as UTF-8.
std::string Utf8Of(std::string_view text, ContentEncoding encoding);

/// The pieces of a text between separators, as SplitText gives them; in code page 936 a
/// separator never matches inside a double-byte character.
std::vector<std::string> SplitContent(std::string_view text, std::string_view separator, ContentEncoding encoding);

/// Cuts a document's text, or any part of it, into the pieces SplitContent gives. Whether a plain
/// byte search finds exactly the separators is decided once, for the whole document, rather than
/// again for each of its lines and words.
class ContentPieces
{
public:
    ContentPieces(std::string_view document, ContentEncoding encoding);

    /// Calls visit with each piece of text, in order, as views into text.
    void ForEach(std::string_view text, std::string_view separator,
                 const std::function<void(std::string_view piece)>& visit) const;

    /// The first piece of text; nothing for an empty text.
    std::optional<std::string_view> First(std::string_view text, std::string_view separator) const;

    /// True when the pieces are found by a plain byte search: anywhere in the text, a separator
    /// found by bytes is one.
    bool FoundByBytes() const { return m_byBytes; }

    /// Appends to out each piece of text, each followed by terminator.
    void AppendEach(std::string& out, std::string_view text, std::string_view separator,
                    std::string_view terminator) const;

private:
    bool m_byBytes;
};

/// Every occurrence of oldText replaced by newText, left to right without overlaps and
/// case-sensitive; in code page 936 a match never starts inside a double-byte character.
std::string ReplaceContent(std::string_view text, std::string_view oldText, std::string_view newText,
                           ContentEncoding encoding);

/// A replacement of a typed text (UTF-8) by another inside files of either encoding. The texts
/// are converted once, for every file a run replaces in.
class TextReplacement
{
public:
    TextReplacement(std::string_view findUtf8, std::string_view replacementUtf8);

    /// A file's content with every occurrence of the text to find replaced, both texts taken in
    /// the encoding in which the file holds it; nothing when the file holds it in neither
    /// encoding, when the text to find is empty, or when that encoding cannot hold the
    /// replacement exactly.
    std::optional<std::string> In(std::string_view content) const;

private:
    std::string m_findUtf8;
    std::string m_replacementUtf8;
    std::optional<std::string> m_find936;
    std::optional<std::string> m_replacement936;
};

} // namespace velmora
