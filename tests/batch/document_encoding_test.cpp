// How often the document rule reads short Chinese texts right, measured over a seeded sample of
// random GB2312 Chinese characters, each text once in GBK and once in UTF-8.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "batch/content_text.h"
#include "platform/code_page.h"

namespace velmora {
namespace {

struct Character
{
    std::string gbk;
    std::string utf8;
};

// The two levels of Chinese characters, rows B0..F7; the places row D7 leaves empty are skipped.
std::vector<Character> Gb2312Characters()
{
    std::vector<Character> characters;
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::string gbk{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = Utf8FromLocal(gbk);
            // Unassigned places come back as '?' or as private-use characters (EE..EF lead bytes).
            const bool assigned =
                utf8 != "?" && LocalFromUtf8(utf8) == gbk &&
                !(static_cast<unsigned char>(utf8[0]) == 0xEE ||
                  (static_cast<unsigned char>(utf8[0]) == 0xEF && static_cast<unsigned char>(utf8[1]) < 0xA4));
            if (assigned)
                characters.push_back({gbk, utf8});
        }
    }
    return characters;
}

struct Measured
{
    double gbkRight;
    double utf8Right;
};

Measured Measure(const std::vector<Character>& characters, int length, int texts, std::mt19937& random)
{
    std::uniform_int_distribution<std::size_t> pick(0, characters.size() - 1);
    int gbkRight = 0;
    int utf8Right = 0;
    for (int i = 0; i < texts; ++i) {
        std::string gbk;
        std::string utf8;
        for (int c = 0; c < length; ++c) {
            const Character& character = characters[pick(random)];
            gbk += character.gbk;
            utf8 += character.utf8;
        }
        gbkRight += DocumentEncodingOf(gbk) == ContentEncoding::CodePage936 ? 1 : 0;
        utf8Right += DocumentEncodingOf(utf8) == ContentEncoding::Utf8 ? 1 : 0;
    }
    return {100.0 * gbkRight / texts, 100.0 * utf8Right / texts};
}

TEST(DocumentEncoding, ReadsShortChineseTextsRightInBothEncodings)
{
    const std::vector<Character> characters = Gb2312Characters();
    ASSERT_EQ(characters.size(), 6763U); // the two levels of GB2312
    std::mt19937 random(20261213);
    constexpr int kTexts = 100000;
    std::printf("texts of random GB2312 characters, %d of each length, read right:\n", kTexts);
    std::printf("characters  GBK        UTF-8\n");
    // The least share of GBK texts read right, per length; one character has no target.
    const struct
    {
        int length;
        double gbkTarget;
    } lengths[] = {{1, 0.0}, {2, 99.5}, {4, 99.9}};
    for (const auto& [length, gbkTarget] : lengths) {
        const Measured measured = Measure(characters, length, kTexts, random);
        std::printf("%10d  %8.3f%%  %8.3f%%\n", length, measured.gbkRight, measured.utf8Right);
        EXPECT_EQ(measured.utf8Right, 100.0) << length;
        EXPECT_GE(measured.gbkRight, gbkTarget) << length;
    }
}

TEST(DocumentEncoding, EuropeanWordsInUtf8StayUtf8)
{
    for (const char* word : {"café", "Übermäßig", "crème brûlée", "señor"})
        EXPECT_EQ(DocumentEncodingOf(word), ContentEncoding::Utf8) << word;
}

} // namespace
} // namespace velmora
