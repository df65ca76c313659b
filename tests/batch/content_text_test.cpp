/*
 * Checks how document bytes are judged to be UTF-8 or code page 936 text, and how text is found,
 * replaced and split inside them without a match starting within a double-byte character.
 * LocalFromUtf8 turns UTF-8 literals into code page bytes, so a case can hold the same text in
 * either encoding. Functions that search the code page bytes are compared with the plain SplitText
 * and ReplaceText over texts with and without a double-byte character, so whichever search runs
 * must give the same pieces. The last test expands text marks in each encoding.
 */
#include "batch/content_text.h"

#include <string>

#include <gtest/gtest.h>

#include "batch/text_marks.h"
#include "platform/code_page.h"
#include "web/text.h"

namespace velmora {
namespace {

// why is printed with a failing case so the message names the rule it broke.
struct EncodingCase
{
    std::string bytes;
    ContentEncoding expected;
    const char* why;
};

TEST(ContentText, ADocumentIsReadAsTheCodePageUnlessItCanOnlyOrMostLikelyBeUtf8)
{
    // ASCII and empty input default to the code page; valid UTF-8 counts as UTF-8 when it has
    // three- or four-byte sequences, a byte-order mark, or only two-byte letters up to C5 BF. A
    // two-byte character past that, invalid UTF-8 (overlong, surrogate, cut short) and GBK bytes
    // that also happen to be valid UTF-8 all stay code page.
    const EncodingCase cases[] = {
        {"plain ascii", ContentEncoding::CodePage936, "ASCII is code page text as well"},
        {"", ContentEncoding::CodePage936, "empty"},
        {"中文😀", ContentEncoding::Utf8, "three- and four-byte sequences"},
        {"caf\xC3\xA9", ContentEncoding::Utf8, "accented Latin letters alone"},
        {"\xC5\xBF", ContentEncoding::Utf8, "the last Latin letter"},
        {"\xEF\xBB\xBF"
         "ab",
         ContentEncoding::Utf8, "a byte-order mark"},
        {"\xC2\x80", ContentEncoding::CodePage936, "a two-byte character beyond the Latin letters"},
        {"\xC2\xA0\xD0\xA1", ContentEncoding::CodePage936, "Latin and Cyrillic"},
        {LocalFromUtf8("中文"), ContentEncoding::CodePage936, "GBK that is no UTF-8"},
        {LocalFromUtf8("小说"), ContentEncoding::CodePage936, "GBK that is UTF-8 as well"},
        {LocalFromUtf8("学习 小说"), ContentEncoding::CodePage936, "GBK that is UTF-8 as well"},
        {"\xC0\x80", ContentEncoding::CodePage936, "overlong"},
        {"\xED\xA0\x80", ContentEncoding::CodePage936, "surrogate"},
        {"\xE4\xB8", ContentEncoding::CodePage936, "cut short"},
    };
    for (const EncodingCase& c : cases)
        EXPECT_EQ(DocumentEncodingOf(c.bytes), c.expected) << c.why;
}

TEST(ContentText, ReplacementIsCaseSensitiveAndNeverStartsInsideADoubleByteCharacter)
{
    // Matches are case-sensitive and taken left to right without overlap: in "aaa" the match at 0
    // takes two bytes and the last 'a' stays, giving "ba". An empty search changes nothing and an
    // empty replacement deletes each match.
    EXPECT_EQ(ReplaceContent("Cat cat catalog", "cat", "dog", ContentEncoding::Utf8), "Cat dog dogalog");
    EXPECT_EQ(ReplaceContent("aaa", "aa", "b", ContentEncoding::Utf8), "ba");
    EXPECT_EQ(ReplaceContent("abc", "", "x", ContentEncoding::Utf8), "abc");
    EXPECT_EQ(ReplaceContent("a-b-", "-", "", ContentEncoding::Utf8), "ab");
    // 81 41 is one double-byte character of code page 936 whose second byte is an A.
    EXPECT_EQ(ReplaceContent("\x81"
                             "AA",
                             "A", "b", ContentEncoding::CodePage936),
              "\x81"
              "Ab");
}

// Plain ASCII runs are stepped over several bytes at a time; a character at any position
// within or after such a run must still be seen.
TEST(ContentText, ACharacterAnywhereInALongAsciiTextDecidesTheEncoding)
{
    // Insertion points 0 through 20 put the character at the start, at the end and at every offset
    // in between; a lone C3 lead byte must still make the text code page.
    const std::string ascii(20, 'a');
    for (std::size_t at = 0; at <= ascii.size(); ++at) {
        SCOPED_TRACE(at);
        EXPECT_EQ(DocumentEncodingOf(ascii.substr(0, at) + "\xC3\xA9" + ascii.substr(at)), ContentEncoding::Utf8);
        EXPECT_EQ(DocumentEncodingOf(ascii.substr(0, at) + "\xE4\xB8\xAD" + ascii.substr(at)), ContentEncoding::Utf8);
        EXPECT_EQ(DocumentEncodingOf(ascii.substr(0, at) + "\xC3" + ascii.substr(at)), ContentEncoding::CodePage936);
    }
}

// expected is nullopt when In makes no replacement at all.
struct ReplaceCase
{
    std::string content;
    const char* find;
    const char* replacement;
    std::optional<std::string> expected;
    const char* why;
};

TEST(ContentText, ReplacementTakesTheEncodingInWhichTheFileHoldsTheText)
{
    // The search and replacement are given in UTF-8 and taken into the encoding the content is
    // read in; pure ASCII content is read as code page, so "狗" goes in as its GBK bytes, and a
    // replacement or search the code page cannot hold yields nullopt.
    const ReplaceCase cases[] = {
        {LocalFromUtf8("小说"), "小说", "故事", LocalFromUtf8("故事"), "GBK bytes that are UTF-8 as well"},
        {"小说", "小说", "故事", "故事", "UTF-8"},
        {"caf\xC3\xA9 au lait", "café", "cafe", "cafe au lait", "Latin letters in UTF-8"},
        {LocalFromUtf8("café"), "café", "cafe", "cafe", "Latin letters in GBK"},
        {LocalFromUtf8("学习 小说"), "小说", "😀", std::nullopt, "a replacement GBK cannot hold"},
        {"学习 小说", "小说", "😀", "学习 😀", "UTF-8 holds any replacement"},
        {"cat", "cat", "狗", LocalFromUtf8("狗"), "ASCII alone: the code page comes first"},
        {"中 cat", "cat", "狗", "中 狗", "found in both forms: the document decides"},
        {"\x81"
         "AA",
         "A", "",
         "\x81"
         "A",
         "never inside a double-byte character"},
        {"\x81"
         "A",
         "A", "", std::nullopt, "only inside a double-byte character"},
        {"nothing here", "小说", "故事", std::nullopt, "not found"},
        {"abc", "", "x", std::nullopt, "nothing to find"},
        {"\xC4\xE3?", "😀", "x", std::nullopt, "a text the code page cannot hold"},
    };
    for (const ReplaceCase& c : cases)
        EXPECT_EQ(TextReplacement(c.find, c.replacement).In(c.content), c.expected) << c.why;
}

// ExactlyIn gives the text in the target encoding, or nullopt when it has no form there, as the
// emoji has none in code page 936.
TEST(ContentText, TextsThatTheCodePageCannotHoldAreNeverFoundInIt)
{
    EXPECT_EQ(ExactlyIn("中", ContentEncoding::CodePage936), LocalFromUtf8("中"));
    EXPECT_EQ(ExactlyIn("😀", ContentEncoding::CodePage936), std::nullopt);
    EXPECT_EQ(ExactlyIn("😀", ContentEncoding::Utf8), "😀");
}

// A separator that is doubled leaves an empty piece between its halves, while the empty piece
// after a final separator is dropped and empty input gives no pieces: "a  b " splits into "a", "",
// "b".
TEST(ContentText, SplittingKeepsEmptyPiecesButNoTrailingOne)
{
    const std::vector<std::string> expected = {"k1 a", "", "k2"};
    EXPECT_EQ(SplitContent("k1 a\r\n\r\nk2\r\n", "\r\n", ContentEncoding::Utf8), expected);
    EXPECT_TRUE(SplitContent("", "\r\n", ContentEncoding::Utf8).empty());
    const std::vector<std::string> words = {"a", "", "b"};
    EXPECT_EQ(SplitContent("a  b ", " ", ContentEncoding::Utf8), words);
}

// Code page text without double-byte characters is split and replaced by byte searches; a
// double-byte character anywhere, here one whose second byte is the separator, must send it back
// to the search that steps over such characters.
TEST(ContentText, CodePageTextGivesTheSamePiecesAndReplacementsWhicheverSearchRuns)
{
    // Holds doubled spaces, a trailing space, an empty line and the adjacent "catcat" so that
    // every kind of empty piece and every back-to-back match occurs.
    const std::string ascii = "k1 cat a\r\nk2 cat  b \r\n\r\nk3 catcat\r\n";
    std::vector<std::string> texts = {"", " ", "cat", ascii, ascii + ascii + ascii};
    const std::string longText = ascii + ascii + ascii + ascii;
    // Every seventh offset, from the start up to the end of the text, gets the double-byte
    // character.
    for (std::size_t at = 0; at <= longText.size(); at += 7)
        texts.push_back(longText.substr(0, at) + "\x81 " + longText.substr(at));
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // Built once per text and used with both separators, so First and AppendEach must not
        // depend on which separator came before.
        const ContentPieces contentPieces(text, ContentEncoding::CodePage936);
        for (const char* separator : {" ", "\r\n"}) {
            const std::vector<std::string> pieces = SplitText(text, separator);
            EXPECT_EQ(SplitContent(text, separator, ContentEncoding::CodePage936), pieces);
            EXPECT_EQ(contentPieces.First(text, separator),
                      pieces.empty() ? std::nullopt : std::optional<std::string_view>(pieces.front()));
            // Each piece, the last included, is followed by "|", so AppendEach must add the tail
            // after every piece.
            std::string joined;
            for (const std::string& piece : pieces)
                joined += piece + "|";
            std::string appended;
            contentPieces.AppendEach(appended, text, separator, "|");
            EXPECT_EQ(appended, joined);
        }
        // The replacements are shorter, empty and longer than "cat", so the result grows, shrinks
        // or keeps its length.
        for (const char* replacement : {"dog", "", "elephant"})
            EXPECT_EQ(ReplaceContent(text, "cat", replacement, ContentEncoding::CodePage936),
                      ReplaceText(text, "cat", replacement, true));
    }
}

TEST(TextMarks, ExpandInTheDocumentsOwnEncoding)
{
    struct Case
    {
        std::string text;
        std::string expanded;
    };
    // Paired tildes become curly quotes and an unpaired one an opening quote; backticks become
    // straight quotes; %n and %N give one and two CRLFs; %s, %t, %T and %f give "(空)", the t and T
    // forms quoted. %d and %x stay as typed, and in "%t%s" the %s after %t also stays.
    const Case cases[] = {
        {"", ""},
        {"~x~", "“x”"},
        {"~a~ ~b", "“a” “b"},
        {"say `hi`", "say \"hi\""},
        {"a%nb", "a\r\nb"},
        {"a%Nb", "a\r\n\r\nb"},
        {"%s and %d", "(空) and %d"},
        {"%t%s", "\"(空)\"%s"},
        {"%T", "“(空)”"},
        {"%f%", "(空)%"},
        {"100%", "100%"},
        {"%x%%n", "%x%\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandTextMarks(c.text, ContentEncoding::Utf8), c.expanded) << c.text;

    // In code page 936 the marks are written in it, and a tilde that is the second byte of a
    // double-byte character (丆 is 81 7E) stays what it is.
    EXPECT_EQ(ExpandTextMarks("~\x81~~%T", ContentEncoding::CodePage936), "\xA1\xB0"
                                                                          "\x81~"
                                                                          "\xA1\xB1"
                                                                          "\xA1\xB0(\xBF\xD5)\xA1\xB1");
}

} // namespace
} // namespace velmora
