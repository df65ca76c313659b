#include "platform/code_page.h"

#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct CodePageCase
{
    const char* utf8;
    std::string local;
};

// Bytes as Windows writes them for code page 936.
const CodePageCase kUtf8ToLocal[] = {
    {"", ""},
    {"abc", "abc"},
    {"百度", "\xB0\xD9\xB6\xC8"},
    {"启动项", "\xC6\xF4\xB6\xAF\xCF\xEE"},
    {"\xE2\x82\xAC", "\x80"},    // the euro sign has a single byte of its own
    {"\xC2\xB2", "2"},           // best fit: superscript two
    {"\xE0\xB8\x81x", "?x"},     // a Thai letter the code page lacks
    {"\xF0\x9F\x98\x80x", "?x"}, // one '?' for a character beyond the Basic Multilingual Plane
    {"a\xFF"
     "b",
     "a?b"},                                          // malformed UTF-8
    {"\xEF\xBC\x91\xEF\xBC\x92", "\xA3\xB1\xA3\xB2"}, // full-width digits
    {"\xEF\xBB\xBF"
     "a\xE2\x80\x8B",
     "?a?"}, // default-ignorable characters too
};

TEST(CodePage, ConvertsUtf8ToCodePage936AsWindowsDoes)
{
    for (const auto& c : kUtf8ToLocal)
        EXPECT_EQ(LocalFromUtf8(c.utf8), c.local) << c.utf8;
}

TEST(CodePage, ReadsCodePage936BackToUnicode)
{
    EXPECT_EQ(Utf8FromLocal("\xB0\xD9\xB6\xC8"), "百度");
    EXPECT_EQ(Utf16FromLocal("\xC6\xF4\xB6\xAF"), u"启动");
    EXPECT_EQ(Utf8FromLocal(""), "");
}

TEST(CodePage, ReadsBytesThatFormNoCharacterAsWindowsDoes)
{
    struct Case
    {
        std::string local;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"\x80\xFF", u"\u20AC\uF8F5"}, // single bytes of their own
        {"a\xB0", u"a?"},              // a lead byte at the end
        {"\xB0"
         "1b",
         u"?b"},                                                 // lead and trail are one character even when none
        {std::string("\xB0\0c", 3), std::u16string(u"?\0c", 3)}, // a zero byte is never a trail byte
        {"\x81\x7F\xB0\xD9", u"?百"},                            // a pair the code page leaves empty
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16FromLocal(c.local), c.utf16) << Utf8FromLocal(c.local);
}

TEST(CodePage, HalfWidthFormsWithoutABestFitBecomeQuestionMarks)
{
    // ICU's fallbacks would write ESC, CAN, SUB, EM and TAB for them.
    EXPECT_EQ(LocalFromUtf16(u"a\uFFE9\uFFEA\uFFEB\uFFEC\uFFEEb"), "a?????b");
    EXPECT_EQ(LocalFromUtf16(u"\uFFE9\u00B2"), "?2"); // other best fits stay
}

TEST(CodePage, AsciiAloneConvertsAsWithinOtherText)
{
    // Every ASCII unit, controls and the zero byte included; a Chinese character after them sends
    // the same units through the conversion tables.
    std::u16string utf16;
    std::string local;
    for (char16_t unit = 0; unit < 0x80; ++unit) {
        utf16 += unit;
        local += static_cast<char>(unit);
    }
    EXPECT_EQ(LocalFromUtf16(utf16), local);
    EXPECT_EQ(LocalFromUtf16(utf16 + u"百"), local + "\xB0\xD9");
    EXPECT_EQ(Utf16FromLocal(local), utf16);
    EXPECT_EQ(Utf16FromLocal(local + "\xB0\xD9"), utf16 + u"百");
    // The byte just past ASCII is a character of its own, the euro sign.
    EXPECT_EQ(Utf16FromLocal("a\x80"), u"a\u20AC");
}

TEST(CodePage, RoundTripsEveryCharacterTheCodePageHas)
{
    const std::u16string text = u"定时关机 批量操作 备忘笔记 ．１２３ａｂｃ　天时分秒年月日";
    EXPECT_EQ(Utf16FromLocal(LocalFromUtf16(text)), text);
}

TEST(CodePage, StoredTextKeepsCharactersTheCodePageLacks)
{
    struct Case
    {
        const char16_t* text;
        std::string stored;
    };
    const Case cases[] = {
        {u"", ""},
        {u"备忘，a=b", "\xB1\xB8\xCD\xFC\xA3\xAC"
                       "a=b"}, // as code page 936 writes it
        {u"\u20AC", "\x80"},
        {u"\U0001F600", "\x94\x39\xFC\x36"}, // an emoji: GB18030 four bytes
        {u"a\U0001F600\U00010000\U0010FFFF", "a\x94\x39\xFC\x36\x90\x30\x81\x30\xE3\x32\x9A\x35"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoredFromUtf16(c.text), c.stored) << Utf8FromLocal(c.stored);
        EXPECT_EQ(Utf16FromStored(c.stored), c.text) << Utf8FromLocal(c.stored);
    }
}

TEST(CodePage, ReadsStoredTextSteppingOverDoubleByteCharacters)
{
    // Read from its second byte, "\xA1\xB0" "1\xB0" "1" would look like a four-byte sequence.
    EXPECT_EQ(Utf16FromStored("\xA1\xB0"
                              "1\xB0"
                              "1")
                  .substr(0, 2),
              u"\u201C1");
    EXPECT_EQ(Utf16FromStored("plain \xB1\xB8\xCD\xFC"), u"plain 备忘");
}

TEST(CodePage, WorksOnOtherThreadsToo)
{
    std::string fromThread;
    std::thread worker([&fromThread] { fromThread = LocalFromUtf8("百度"); });
    worker.join();
    EXPECT_EQ(fromThread, "\xB0\xD9\xB6\xC8");
}

} // namespace
} // namespace velmora
