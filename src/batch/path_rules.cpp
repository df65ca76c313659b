/*
 * Takes paths apart and checks them by the rules of a PathRules value, so the Windows and POSIX
 * forms can both be handled whatever the build. Most functions first find with NameStart where the
 * last component begins and then work on that name alone: the extension is its last dot unless a
 * space follows, the stored form drops trailing dots and spaces, and a valid path is absolute with
 * a name free of forbidden characters. The last three turn UTF-8 text, ASCII text and numbers into
 * the native string type.
 */
#include "batch/path_rules.h"

#include <algorithm>

namespace velmora {

namespace {

// In the platform's own encoding no separator, dot or forbidden character can hide inside a
// multi-byte character, so plain searches step over those characters by themselves.
std::size_t NameStart(NativePathView path, const PathRules& rules)
{
    // Searching from the end finds the last separator of either kind; rend() minus it is the index
    // just after it. For /a/b.txt the last separator is at 2, giving 3; with no separator the
    // result is 0 and the whole path is the name.
    const auto afterLast = std::find_if(path.rbegin(), path.rend(), [&rules](NativePath::value_type unit) {
        return unit == rules.separator || unit == rules.alternativeSeparator;
    });
    return static_cast<std::size_t>(path.rend() - afterLast);
}

bool IsAsciiLetter(NativePath::value_type c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Both colon forms are sought whatever the rules, so C:\a.txt and d:/a.txt both count.
bool HoldsDriveColon(NativePathView path)
{
    return path.find(NativeFromAscii(":\\")) != NativePathView::npos ||
           path.find(NativeFromAscii(":/")) != NativePathView::npos;
}

bool IsAbsolutePath(NativePathView path, const PathRules& rules)
{
    if (path.empty())
        return false;
    // Only the main separator makes a path absolute under this rule; the alternative one is not
    // tested.
    if (rules.absolute == AbsolutePathRule::LeadingSeparator)
        return path.front() == rules.separator;
    // The colon may stand anywhere; a doubled or odd form is left to the system to refuse.
    return IsAsciiLetter(path.front()) && HoldsDriveColon(path);
}

} // namespace

NativePath FolderOfPath(NativePathView path, const PathRules& rules)
{
    // Only rules.separator is sought here, so /a/b.txt gives /a/ and a path without one gives "".
    const auto last = path.rfind(rules.separator);
    if (last == NativePathView::npos)
        return {};
    return NativePath(path.substr(0, last + 1));
}

NativePath WithTrailingSeparator(NativePathView folder, const PathRules& rules)
{
    NativePath result(folder);
    if (result.empty() || result.back() != rules.separator)
        result += rules.separator;
    return result;
}

NativePath ExtensionOfPath(NativePathView path, const PathRules& rules)
{
    std::size_t dot = NativePathView::npos;
    // The scan starts at the name, so a dot in a folder such as /x.d/a gives no extension.
    for (std::size_t at = NameStart(path, rules); at < path.size(); ++at) {
        if (path[at] == '.')
            dot = at;
        else if (path[at] == ' ')
            dot = NativePathView::npos;
    }
    return dot == NativePathView::npos ? NativePath() : NativePath(path.substr(dot));
}

NativePath FileNameOfPath(NativePathView path, bool withExtension, const PathRules& rules)
{
    const NativePathView name = path.substr(NameStart(path, rules));
    if (withExtension)
        return NativePath(name);
    // The name loses as many units as its extension holds: a.b.txt is cut to a.b.
    return NativePath(name.substr(0, name.size() - ExtensionOfPath(name, rules).size()));
}

bool HasForbiddenChar(NativePathView text)
{
    // A test of each unit rather than a search of the set for each: every name of a run passes here.
    return std::any_of(text.begin(), text.end(), [](NativePath::value_type unit) {
        switch (unit) {
        case '?':
        case '/':
        case '\\':
        case '<':
        case '>':
        case '*':
        case '|':
        case ':':
        case '"':
            return true;
        default:
            return false;
        }
    });
}

bool IsValidFilePath(NativePathView path, const PathRules& rules)
{
    if (!IsAbsolutePath(path, rules))
        return false;
    const NativePathView name = path.substr(NameStart(path, rules));
    // A path ending in a separator has an empty name and is refused.
    return !name.empty() && !HasForbiddenChar(name);
}

NativePath StoredPath(NativePathView path, const PathRules& rules)
{
    const std::size_t nameStart = NameStart(path, rules);
    std::size_t end = path.size();
    // The loop stops at the start of the name, so dots and spaces ending a folder component stay:
    // /d./p1. gives /d./p1.
    while (end > nameStart && (path[end - 1] == '.' || path[end - 1] == ' '))
        --end;
    return NativePath(path.substr(0, end));
}

NativePath PathWithExtension(NativePathView path, NativePathView newExtension, const PathRules& rules)
{
    const NativePathView stem = path.substr(0, path.size() - ExtensionOfPath(path, rules).size());
    NativePath result;
    // One allocation holds the stem and the new extension together.
    result.reserve(stem.size() + newExtension.size());
    result.append(stem).append(newExtension);
    return result;
}

NativePath NativePathFromUtf8(std::string_view utf8)
{
    // With one-byte units the UTF-8 bytes are taken as the native bytes unchanged; wide units go
    // through std::filesystem's UTF-8 conversion.
    if constexpr (sizeof(NativePath::value_type) == 1) {
        return NativePath(utf8.begin(), utf8.end());
    } else {
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).native();
    }
}

NativePath NativeFromAscii(std::string_view ascii)
{
    // Each char becomes one native unit, which keeps its meaning only for ASCII input.
    return NativePath(ascii.begin(), ascii.end());
}

NativePath NativeDecimal(long long number)
{
    return NativeFromAscii(std::to_string(number));
}

} // namespace velmora
