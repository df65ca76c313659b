#pragma once

#include <vector>

#include "batch/path_rules.h"

namespace velmora {

/// True when a file name matches a wildcard pattern by the rules of a Windows folder search:
/// letters match without regard to case, * matches any run of characters, ? one character or
/// none before a dot or the end, *.* every name (names without a dot included) and a pattern
/// ending in a dot (*.) only names without an extension.
bool MatchesWildcard(NativePathView name, NativePathView pattern);

/// A wildcard pattern read once and matched against many names, as MatchesWildcard matches:
/// a listing asks for every name in a folder.
class WildcardPattern
{
public:
    /// Reads the pattern.
    explicit WildcardPattern(NativePathView pattern);

    /// True when the name matches the pattern.
    bool Matches(NativePathView name) const;

private:
    enum class Token;
    struct Item
    {
        Token token;
        char32_t character;
    };

    std::vector<Item> m_items;
    bool m_asciiTail = false; // a star and then ASCII characters only
    // Room for the matching, kept from one name to the next.
    mutable std::vector<char32_t> m_characters;
    mutable std::vector<char> m_matches;
    mutable std::vector<char> m_row;
};

} // namespace velmora
