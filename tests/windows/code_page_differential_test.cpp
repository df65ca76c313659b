// Compares the Linux build's code page 936 conversion, taken from a table the Linux side wrote at
// build time, with the system's own MultiByteToWideChar and WideCharToMultiByte, case by case:
// every single byte, every lead and trail byte pair and every UTF-16 unit of the Basic
// Multilingual Plane.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/windows/wide_text.h"

namespace velmora {
namespace {

constexpr unsigned kCodePage936 = 936;

std::string BytesFromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
    return bytes;
}

std::wstring UnitsFromHex(const std::string& hex)
{
    std::wstring units;
    for (std::size_t at = 0; at + 3 < hex.size(); at += 4)
        units += static_cast<wchar_t>(std::stoi(hex.substr(at, 4), nullptr, 16));
    return units;
}

std::string Hex(std::string_view bytes)
{
    std::string hex;
    char digits[3];
    for (const char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(byte));
        hex += digits;
    }
    return hex;
}

std::string Hex(std::wstring_view units)
{
    std::string hex;
    char digits[5];
    for (const wchar_t unit : units) {
        std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(unit));
        hex += digits;
    }
    return hex;
}

/// What the system makes of one case of the table, in the table's own notation.
std::string SystemResult(char direction, const std::string& input)
{
    if (direction == 'D')
        return Hex(WideFromCodePage(kCodePage936, BytesFromHex(input)));
    return Hex(CodePageFromWide(kCodePage936, UnitsFromHex(input)));
}

TEST(CodePageDifferential, TheLinuxConversionAgreesWithTheSystem)
{
    std::ifstream table(VELMORA_CODE_PAGE_TABLE, std::ios::binary);
    ASSERT_TRUE(table) << VELMORA_CODE_PAGE_TABLE;
    std::size_t cases = 0;
    std::vector<std::string> differences;
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        char direction = 0;
        std::string input;
        std::string linuxResult;
        fields >> direction >> input >> linuxResult;
        ++cases;
        const std::string systemResult = SystemResult(direction, input);
        if (systemResult != linuxResult)
            differences.push_back(line + " (system: " + systemResult + ")");
    }
    EXPECT_EQ(cases, 256u + 126u * 256u + 65536u);
    EXPECT_EQ(differences.size(), 0u);
    for (std::size_t shown = 0; shown < differences.size() && shown < 40; ++shown)
        ADD_FAILURE() << differences[shown];
}

} // namespace
} // namespace velmora
