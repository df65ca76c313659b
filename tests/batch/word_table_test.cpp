#include "batch/word_table.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Enough words to make the table grow several times and probe past words of the same start.
TEST(WordTable, FindsEveryWordAddedAndNoOther)
{
    std::vector<std::string> words;
    for (int i = 0; i < 3000; ++i)
        words.push_back("w" + std::to_string(i));
    words.emplace_back(); // the empty word is a word too
    WordTable<int> table;
    EXPECT_EQ(table.Find("w0"), nullptr);
    for (std::size_t i = 0; i < words.size(); ++i)
        table.Add(words[i], static_cast<int>(i));
    for (std::size_t i = 0; i < words.size(); ++i) {
        const int* value = table.Find(words[i]);
        ASSERT_NE(value, nullptr) << words[i];
        EXPECT_EQ(*value, static_cast<int>(i));
    }
    for (const char* missing : {"w3000", "w", "x0", "w00"})
        EXPECT_EQ(table.Find(missing), nullptr) << missing;
}

} // namespace
} // namespace velmora
