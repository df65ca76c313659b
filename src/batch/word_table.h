#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

/// A map from words to values for a text of many short lines: one array probed in place, where a
/// map of nodes would chase a pointer and divide for every look-up. The words are views: the
/// text they point into outlives the table.
template <typename Value>
class WordTable
{
public:
    /// The value of word, or nothing when it was never added.
    const Value* Find(std::string_view word) const
    {
        if (m_entries.empty())
            return nullptr;
        const std::size_t hash = std::hash<std::string_view>{}(word);
        for (std::size_t at = hash & Mask();; at = (at + 1) & Mask()) {
            const Entry& entry = m_entries[at];
            if (!entry.used)
                return nullptr;
            if (entry.hash == hash && entry.word == word)
                return &entry.value;
        }
    }

    /// Adds a word that is not in the table yet, with its value.
    void Add(std::string_view word, Value value)
    {
        // At most half full, so that a look-up meets few other words.
        if ((m_count + 1) * 2 > m_entries.size())
            Grow();
        Place(Entry{word, std::hash<std::string_view>{}(word), std::move(value), true});
        ++m_count;
    }

private:
    struct Entry
    {
        std::string_view word;
        std::size_t hash = 0;
        Value value{};
        bool used = false;
    };

    std::size_t Mask() const { return m_entries.size() - 1; }

    void Place(Entry entry)
    {
        std::size_t at = entry.hash & Mask();
        while (m_entries[at].used)
            at = (at + 1) & Mask();
        m_entries[at] = std::move(entry);
    }

    void Grow()
    {
        std::vector<Entry> old(std::max<std::size_t>(16, m_entries.size() * 2));
        old.swap(m_entries);
        for (Entry& entry : old) {
            if (entry.used)
                Place(std::move(entry));
        }
    }

    std::vector<Entry> m_entries; // a power of two of them
    std::size_t m_count = 0;
};

} // namespace velmora
