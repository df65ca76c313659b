#include "app/settings_keys.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace velmora {
namespace {

// The names are written as bytes; a slip in one would leave every stored setting unread.
TEST(SettingsKeys, AreTheCodePageBytesOfTheirNames)
{
    const struct
    {
        const Text& name;
        const char* utf8;
    } cases[] = {{StartSection(), "启动项"}, {RunTimeKey(), "启动时间"}, {ThemeKey(), "主题"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.name, LocalFromUtf8(c.utf8)) << c.utf8;
}

} // namespace
} // namespace velmora
