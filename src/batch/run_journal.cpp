#include "batch/run_journal.h"

#include <array>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <type_traits>
#include <vector>

namespace velmora {

namespace {

constexpr std::array<std::string_view, 6> kKindWords = {"renamed", "created", "rewritten",
                                                        "times",   "deleted", "folder"};
constexpr char kFieldEnd = '\t';
constexpr std::string_view kNoStamp = "-";
// Leads the stamp after a change that left the file as it was but for its times.
constexpr char kTimesOnly = '=';
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsEscaped(char c)
{
    return c == '%' || c == '\t' || c == '\n' || c == '\r';
}

// One pass over the bytes: find_first_of would look each byte up in the set by a call of its own.
void AppendEscapedBytes(std::string& line, std::string_view bytes)
{
    std::size_t plain = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (!IsEscaped(bytes[at]))
            continue;
        const auto c = static_cast<unsigned char>(bytes[at]);
        line.append(bytes.substr(plain, at - plain))
            .append(1, '%')
            .append(1, kHexDigits[c >> 4])
            .append(1, kHexDigits[c & 0xF]);
        plain = at + 1;
    }
    line.append(bytes.substr(plain));
}

// Paths are kept as the bytes of their UTF-8 form (the native bytes on Linux, whatever they are);
// only the characters that end a field or a line, and the escape itself, are escaped.
template <typename Path>
void AppendEscaped(std::string& line, const Path& path)
{
    if constexpr (std::is_same_v<typename Path::value_type, char>) {
        AppendEscapedBytes(line, path);
    } else {
        const std::u8string bytes = std::filesystem::path(path).u8string();
        AppendEscapedBytes(line, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
}

std::optional<NativePath> Unescaped(std::string_view field)
{
    std::u8string bytes;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            bytes.push_back(static_cast<char8_t>(field[i]));
            continue;
        }
        unsigned value = 0;
        const char* digits = field.data() + i + 1;
        if (i + 2 >= field.size() || std::from_chars(digits, digits + 2, value, 16).ptr != digits + 2)
            return std::nullopt;
        bytes.push_back(static_cast<char8_t>(value));
        i += 2;
    }
    return std::filesystem::path(bytes).native();
}

constexpr std::uint32_t kEightDigits = 100'000'000;
constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// Exactly eight digits, leading zeros included.
char* WriteEightDigits(char* at, std::uint32_t number)
{
    const std::uint32_t high = number / 10'000;
    const std::uint32_t low = number % 10'000;
    std::memcpy(at, kDigitPairs + 2 * (high / 100), 2);
    std::memcpy(at + 2, kDigitPairs + 2 * (high % 100), 2);
    std::memcpy(at + 4, kDigitPairs + 2 * (low / 100), 2);
    std::memcpy(at + 6, kDigitPairs + 2 * (low % 100), 2);
    return at + 8;
}

// The digits of number, as std::to_chars writes them. Times in nanoseconds have 19 digits, four
// of them on each line of a run that sets times: to_chars divides all 64 bits a hundred at a
// time, while pieces of eight digits are taken apart in 32 bits, in half the time.
char* WriteDecimal(char* at, std::uint64_t number)
{
    if (number < kEightDigits)
        return std::to_chars(at, at + 8, static_cast<std::uint32_t>(number)).ptr;
    const std::uint64_t high = number / kEightDigits;
    if (high < kEightDigits) {
        at = std::to_chars(at, at + 8, static_cast<std::uint32_t>(high)).ptr;
    } else {
        at = std::to_chars(at, at + 4, static_cast<std::uint32_t>(high / kEightDigits)).ptr;
        at = WriteEightDigits(at, static_cast<std::uint32_t>(high % kEightDigits));
    }
    return WriteEightDigits(at, static_cast<std::uint32_t>(number % kEightDigits));
}

char* WriteDecimal(char* at, std::int64_t number)
{
    if (number >= 0)
        return WriteDecimal(at, static_cast<std::uint64_t>(number));
    *at++ = '-';
    return WriteDecimal(at, std::uint64_t{0} - static_cast<std::uint64_t>(number));
}

// "modified,accessed"
char* WriteTimes(char* at, const FileStamp& stamp)
{
    at = WriteDecimal(at, stamp.modified);
    *at++ = ',';
    return WriteDecimal(at, stamp.accessed);
}

// Five numbers of at most 20 digits and a sign, and their commas.
using StampText = std::array<char, 5 * 22>;

void AppendText(std::string& line, const StampText& text, const char* end)
{
    line.append(text.data(), static_cast<std::size_t>(end - text.data()));
}

// Built in a buffer of its own and appended once: every change of a run writes one or two.
void AppendStamp(std::string& line, const std::optional<FileStamp>& stamp)
{
    if (!stamp) {
        line.append(kNoStamp);
        return;
    }
    StampText text; // written before it is read
    char* at = WriteDecimal(text.data(), stamp->size);
    *at++ = ',';
    at = WriteTimes(at, *stamp);
    for (const std::uint64_t number : {stamp->volume, stamp->identity}) {
        *at++ = ',';
        at = WriteDecimal(at, number);
    }
    AppendText(line, text, at);
}

bool DiffersInTimesOnly(const FileStamp& before, const FileStamp& after)
{
    return before.size == after.size && before.volume == after.volume && before.identity == after.identity;
}

// A change that left the file itself as it was (a run setting times: a line for each of
// thousands of files) writes only the times after it; size and identity are those before it.
void AppendStampAfter(std::string& line, const std::optional<FileStamp>& before, const std::optional<FileStamp>& after)
{
    if (!before || !after || !DiffersInTimesOnly(*before, *after)) {
        AppendStamp(line, after);
        return;
    }
    StampText text; // written before it is read
    text[0] = kTimesOnly;
    AppendText(line, text, WriteTimes(text.data() + 1, *after));
}

template <typename Number>
bool ReadNumber(std::string_view& text, Number& number)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc())
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (!text.empty() && text.front() == ',')
        text.remove_prefix(1);
    return true;
}

// Outer nothing: a damaged field; inner nothing: no stamp.
std::optional<std::optional<FileStamp>> ParsedStamp(std::string_view field)
{
    if (field == kNoStamp)
        return std::optional<FileStamp>();
    FileStamp stamp;
    if (!ReadNumber(field, stamp.size) || !ReadNumber(field, stamp.modified) || !ReadNumber(field, stamp.accessed) ||
        !ReadNumber(field, stamp.volume) || !ReadNumber(field, stamp.identity) || !field.empty())
        return std::nullopt;
    return std::optional<FileStamp>(stamp);
}

// As ParsedStamp, for the stamp after a change, which may hold the times only.
std::optional<std::optional<FileStamp>> ParsedStampAfter(std::string_view field, const std::optional<FileStamp>& before)
{
    if (field.empty() || field.front() != kTimesOnly)
        return ParsedStamp(field);
    field.remove_prefix(1);
    if (!before)
        return std::nullopt;
    FileStamp after = *before;
    if (!ReadNumber(field, after.modified) || !ReadNumber(field, after.accessed) || !field.empty())
        return std::nullopt;
    return std::optional<FileStamp>(after);
}

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t end = line.find(kFieldEnd);
        fields.push_back(line.substr(0, end));
        if (end == std::string_view::npos)
            return fields;
        line.remove_prefix(end + 1);
    }
}

} // namespace

void WriteJournalLine(const JournalChange& change, std::string& line)
{
    line.clear();
    line.append(kKindWords[static_cast<std::size_t>(change.kind)]);
    line.push_back(kFieldEnd);
    AppendEscaped(line, change.path);
    line.push_back(kFieldEnd);
    AppendEscaped(line, change.other);
    line.push_back(kFieldEnd);
    AppendStamp(line, change.before);
    line.push_back(kFieldEnd);
    AppendStampAfter(line, change.before, change.after);
    line.push_back('\n');
}

std::optional<JournalChange> ParseJournalLine(std::string_view line)
{
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() != 5)
        return std::nullopt;
    std::size_t kind = 0;
    while (kind < kKindWords.size() && kKindWords[kind] != fields[0])
        ++kind;
    std::optional<NativePath> path = Unescaped(fields[1]);
    std::optional<NativePath> other = Unescaped(fields[2]);
    std::optional<std::optional<FileStamp>> before = ParsedStamp(fields[3]);
    if (!before)
        return std::nullopt;
    std::optional<std::optional<FileStamp>> after = ParsedStampAfter(fields[4], *before);
    if (kind == kKindWords.size() || !path || path->empty() || !other || !after)
        return std::nullopt;
    return JournalChange{static_cast<ChangeKind>(kind), std::move(*path), std::move(*other), *before, *after};
}

} // namespace velmora
