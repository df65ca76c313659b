// Writes what the Linux build's code page 936 conversion makes of every single byte, every lead
// and trail byte pair and every UTF-16 unit of the Basic Multilingual Plane, for the Windows
// build's tests to compare with the system's own conversion. One case a line:
//   D <bytes in hex> <UTF-16 units in hex, four digits each>
//   E <UTF-16 unit in hex> <bytes in hex>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/code_page.h"

namespace {

std::string Hex(const std::string& bytes)
{
    std::string hex;
    char digits[3];
    for (const char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(byte));
        hex += digits;
    }
    return hex;
}

std::string Hex(const std::u16string& units)
{
    std::string hex;
    char digits[5];
    for (const char16_t unit : units) {
        std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(unit));
        hex += digits;
    }
    return hex;
}

void WriteDecoded(std::ofstream& table, const std::string& bytes)
{
    table << "D " << Hex(bytes) << ' ' << Hex(velmora::Utf16FromLocal(bytes)) << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TABLE\n", argv[0]);
        return 2;
    }
    std::ofstream table(argv[1], std::ios::binary);
    for (int byte = 0; byte <= 0xFF; ++byte)
        WriteDecoded(table, std::string(1, static_cast<char>(byte)));
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail)
            WriteDecoded(table, {static_cast<char>(lead), static_cast<char>(trail)});
    }
    for (int unit = 0; unit <= 0xFFFF; ++unit) {
        const std::u16string character(1, static_cast<char16_t>(unit));
        table << "E " << Hex(character) << ' ' << Hex(velmora::LocalFromUtf16(character)) << '\n';
    }
    return table.good() ? 0 : 1;
}
