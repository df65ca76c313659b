#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/code_page.h"
#include "platform/gb18030_sequences.h"
#include "platform/linux/icu_library.h"

namespace velmora {
namespace {

struct ConverterCloser
{
    void operator()(UConverter* converter) const { Icu().close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// ICU's own substitution drops the characters Unicode calls default-ignorable (the byte-order
// mark U+FEFF, U+200B, ...); Windows writes '?' for them like for any other character the code
// page lacks.
void WriteSubstitute(const void* /*context*/, UConverterFromUnicodeArgs* args, const UChar* /*codeUnits*/,
                     int32_t /*length*/, UChar32 /*codePoint*/, UConverterCallbackReason reason, UErrorCode* error)
{
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR)
        return;
    *error = U_ZERO_ERROR;
    Icu().cbFromUWriteSub(args, 0, error);
}

ConverterPtr OpenConverter(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(Icu().open(name, &status));
    return U_FAILURE(status) ? nullptr : std::move(converter);
}

// Windows' own table of code page 936. Fallbacks give the best-fit characters Windows writes
// (² becomes 2); without them about 400 characters would turn into '?'.
ConverterPtr OpenCodePage936()
{
    ConverterPtr converter = OpenConverter("windows-936-2000");
    if (converter == nullptr)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    Icu().setFallback(converter.get(), true);
    Icu().setSubstChars(converter.get(), "?", 1, &status);
    Icu().setFromUCallBack(converter.get(), WriteSubstitute, nullptr, nullptr, nullptr, &status);
    return U_FAILURE(status) ? nullptr : std::move(converter);
}

// A converter keeps state between calls, so each thread gets its own.
UConverter* CodePage936()
{
    thread_local ConverterPtr converter = OpenCodePage936();
    Icu().reset(converter.get());
    return converter.get();
}

// ICU's fallbacks write these half-width forms as control bytes (ESC, CAN, SUB, EM, TAB), which
// would then travel inside chat and translation texts; Windows has no best fit for them.
bool LacksBestFit(char16_t unit)
{
    return unit == 0xFFE9 || unit == 0xFFEA || unit == 0xFFEB || unit == 0xFFEC || unit == 0xFFEE;
}

// ASCII is the same in code page 936. Texts of it are converted without the conversion tables,
// which are then opened only by the first text that needs them: a start-up whose texts are all
// ASCII or fixed bytes never loads them.
constexpr unsigned kAsciiEnd = 0x80;

template <typename Unit>
bool IsAscii(std::basic_string_view<Unit> text)
{
    return std::all_of(text.begin(), text.end(),
                       [](Unit unit) { return static_cast<std::make_unsigned_t<Unit>>(unit) < kAsciiEnd; });
}

template <typename To, typename From>
std::basic_string<To> CopiedAscii(std::basic_string_view<From> ascii)
{
    std::basic_string<To> converted(ascii.size(), To{});
    std::transform(ascii.begin(), ascii.end(), converted.begin(), [](From unit) { return static_cast<To>(unit); });
    return converted;
}

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLastLead = 0xFE;

bool IsLeadByte(unsigned char byte)
{
    return byte >= kFirstLead && byte <= kLastLead;
}

/// Code page 936 read as Windows reads it: a lead byte and the byte after it are one character
/// unless that byte is zero, and a pair or a lone lead byte that stands for no character is one
/// '?'. ICU would give U+FFFD instead and keep a trail byte below 0x40 as a character of its own.
struct DecodeTable
{
    std::array<char16_t, 256> singles;
    std::array<char16_t, (kLastLead - kFirstLead + 1) * 256> pairs;
};

/// The one character ICU reads from bytes; '?' when they are not exactly one character.
char16_t DecodedCharacter(UConverter* converter, std::string_view bytes)
{
    if (converter == nullptr)
        return u'?';
    Icu().reset(converter);
    char16_t units[2];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        Icu().toUChars(converter, units, 2, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    return U_SUCCESS(status) && length == 1 ? units[0] : u'?';
}

DecodeTable MakeDecodeTable()
{
    ConverterPtr converter = OpenCodePage936();
    UErrorCode status = U_ZERO_ERROR;
    if (converter != nullptr)
        Icu().setToUCallBack(converter.get(), Icu().toUCallbackStop, nullptr, nullptr, nullptr, &status);
    DecodeTable table{};
    for (unsigned byte = 0; byte <= 0xFF; ++byte) {
        const char single = static_cast<char>(byte);
        table.singles[byte] = IsLeadByte(static_cast<unsigned char>(byte))
                                  ? u'?'
                                  : DecodedCharacter(converter.get(), std::string_view(&single, 1));
    }
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
            table.pairs[(lead - kFirstLead) * 256 + trail] = DecodedCharacter(converter.get(), {pair, 2});
        }
    }
    return table;
}

const DecodeTable& CodePage936Decoding()
{
    // Made once, by whichever thread asks first; read-only afterwards.
    static const DecodeTable table = MakeDecodeTable();
    return table;
}

UConverter* Gb18030()
{
    thread_local ConverterPtr converter = OpenConverter("gb18030");
    Icu().reset(converter.get());
    return converter.get();
}

std::string Gb18030FromUtf16(std::u16string_view utf16)
{
    char bytes[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written =
        Icu().fromUChars(Gb18030(), bytes, sizeof bytes, utf16.data(), static_cast<int32_t>(utf16.size()), &status);
    return U_FAILURE(status) ? std::string() : std::string(bytes, static_cast<std::size_t>(written));
}

// Called by the exact converter for each character code page 936 cannot map without best fit.
void WriteUnmappedCharacter(const void* /*context*/, UConverterFromUnicodeArgs* args, const UChar* codeUnits,
                            int32_t length, UChar32 /*codePoint*/, UConverterCallbackReason reason, UErrorCode* error)
{
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR)
        return;
    const std::u16string_view character(codeUnits, static_cast<std::size_t>(length));
    std::string bytes = reason == UCNV_UNASSIGNED ? Gb18030FromUtf16(character) : std::string();
    // Only four-byte sequences can be told apart from code page 936 when read back; the few
    // characters GB18030 writes in two bytes keep the code page's best fit.
    if (!IsFourByteSequence(bytes, 0))
        bytes = reason == UCNV_UNASSIGNED ? LocalFromUtf16(character) : std::string("?");
    *error = U_ZERO_ERROR;
    Icu().cbFromUWriteBytes(args, bytes.data(), static_cast<int32_t>(bytes.size()), 0, error);
}

ConverterPtr OpenExactCodePage936()
{
    ConverterPtr converter = OpenConverter("windows-936-2000");
    if (converter == nullptr)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    Icu().setFromUCallBack(converter.get(), WriteUnmappedCharacter, nullptr, nullptr, nullptr, &status);
    return U_FAILURE(status) ? nullptr : std::move(converter);
}

UConverter* ExactCodePage936()
{
    thread_local ConverterPtr converter = OpenExactCodePage936();
    Icu().reset(converter.get());
    return converter.get();
}

std::string BytesFromUtf16(UConverter* converter, std::u16string_view utf16, std::size_t maxBytesPerUnit)
{
    if (utf16.empty() || converter == nullptr)
        return {};
    std::string bytes(utf16.size() * maxBytesPerUnit, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written = Icu().fromUChars(converter, bytes.data(), static_cast<int32_t>(bytes.size()), utf16.data(),
                                             static_cast<int32_t>(utf16.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return {};
    bytes.resize(static_cast<std::size_t>(written));
    return bytes;
}

} // namespace

std::string LocalFromUtf16(std::u16string_view utf16)
{
    if (IsAscii(utf16))
        return CopiedAscii<char>(utf16);
    // A double-byte code page needs at most two bytes for each UTF-16 unit.
    if (std::none_of(utf16.begin(), utf16.end(), LacksBestFit))
        return BytesFromUtf16(CodePage936(), utf16, 2);
    std::u16string replaced(utf16);
    std::replace_if(replaced.begin(), replaced.end(), LacksBestFit, u'?');
    return BytesFromUtf16(CodePage936(), replaced, 2);
}

std::u16string Utf16FromLocal(std::string_view local)
{
    if (IsAscii(local))
        return CopiedAscii<char16_t>(local);
    const DecodeTable& table = CodePage936Decoding();
    std::u16string utf16;
    utf16.reserve(local.size());
    for (std::size_t at = 0; at < local.size();) {
        const auto byte = static_cast<unsigned char>(local[at]);
        if (IsLeadByte(byte) && at + 1 < local.size() && local[at + 1] != '\0') {
            utf16 += table.pairs[(byte - kFirstLead) * 256 + static_cast<unsigned char>(local[at + 1])];
            at += 2;
        } else {
            utf16 += table.singles[byte];
            ++at;
        }
    }
    return utf16;
}

std::string LocalFromUtf8(std::string_view utf8)
{
    if (IsAscii(utf8))
        return std::string(utf8);
    std::u16string utf16(utf8.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Malformed UTF-8 becomes U+FFFD, which the code page then writes as '?'.
    Icu().strFromUtf8WithSub(utf16.data(), static_cast<int32_t>(utf16.size()), &length, utf8.data(),
                             static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return {};
    utf16.resize(static_cast<std::size_t>(length));
    return LocalFromUtf16(utf16);
}

std::string Utf8FromLocal(std::string_view local)
{
    if (IsAscii(local))
        return std::string(local);
    const std::u16string utf16 = Utf16FromLocal(local);
    if (utf16.empty())
        return {};
    // Three UTF-8 bytes at most for each UTF-16 unit.
    std::string utf8(utf16.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    Icu().strToUtf8(utf8.data(), static_cast<int32_t>(utf8.size()), &length, utf16.data(),
                    static_cast<int32_t>(utf16.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return {};
    utf8.resize(static_cast<std::size_t>(length));
    return utf8;
}

std::u16string Utf16FromGb18030(std::string_view fourBytes)
{
    UErrorCode status = U_ZERO_ERROR;
    char16_t character[2];
    const int32_t length =
        Icu().toUChars(Gb18030(), character, 2, fourBytes.data(), static_cast<int32_t>(fourBytes.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return {};
    return std::u16string(character, static_cast<std::size_t>(length));
}

std::string StoredFromUtf16(std::u16string_view utf16)
{
    return BytesFromUtf16(ExactCodePage936(), utf16, 4);
}

} // namespace velmora
