/*
 * Checks that DataFolder puts a "Tarvik" folder directly under the documents folder it is given,
 * and that SettingsFile names an ini file inside that folder. Both native strings and path
 * equality are compared. The last test calls both without an argument after pointing HOME at a
 * fresh temporary folder and clearing XDG_CONFIG_HOME, so the default comes from that folder. It
 * restores both variables and removes the folder before asserting.
 */
#include "core/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(DataFolderTest, IsTarvikInTheDocumentsFolder)
{
    EXPECT_EQ(DataFolder("/home/ann/Documents").native(), "/home/ann/Documents/Tarvik");
}

TEST(DataFolderTest, ATrailingSeparatorIsNotDoubled)
{
    EXPECT_EQ(DataFolder("/home/ann/Documents/").native(), "/home/ann/Documents/Tarvik");
    EXPECT_EQ(DataFolder("/home/ann/Documents/"), DataFolder("/home/ann/Documents"));
}

TEST(DataFolderTest, WithoutDocumentsFolderItIsAtTheRoot)
{
    // Even with no documents folder the result is absolute, because it hangs from the root.
    EXPECT_EQ(DataFolder(fs::path()).native(), "/Tarvik");
    EXPECT_TRUE(DataFolder(fs::path()).is_absolute());
    EXPECT_EQ(DataFolder("/").native(), "/Tarvik");
}

TEST(DataFolderTest, KeepsTheDocumentsFolderAsItIs)
{
    // Non-ASCII folder names pass through byte for byte, with no conversion.
    EXPECT_EQ(DataFolder("/home/ann/文档").native(), "/home/ann/文档/Tarvik");
}

TEST(SettingsFileTest, IsTheIniFileInTheDataFolder)
{
    EXPECT_EQ(SettingsFile("/home/ann/Documents").native(), "/home/ann/Documents/Tarvik/软件配置.ini");
    EXPECT_EQ(SettingsFile("/home/ann/Documents/"), SettingsFile("/home/ann/Documents"));
    EXPECT_EQ(SettingsFile(fs::path()).native(), "/Tarvik/软件配置.ini");
    // The settings file sits directly in the data folder, not in a subfolder of it.
    EXPECT_EQ(SettingsFile("/x").parent_path(), DataFolder("/x"));
    // A native (UTF-8) name, not code page 936.
    EXPECT_EQ(SettingsFile("/x").filename().native(), "\xE8\xBD\xAF\xE4\xBB\xB6\xE9\x85\x8D\xE7\xBD\xAE.ini");
}

TEST(DataFolderTest, DefaultsToTheUsersDocumentsFolder)
{
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern needs a writable buffer; the
    // edited string then names the created folder.
    std::string pattern = (fs::temp_directory_path() / "velmora-home-XXXXXX").native();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path home = pattern;

    std::optional<std::string> oldHome;
    std::optional<std::string> oldConfig;
    if (const char* value = std::getenv("HOME")) {
        oldHome = value;
    }
    if (const char* value = std::getenv("XDG_CONFIG_HOME")) {
        oldConfig = value;
    }
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");

    // Both paths are taken while the environment is redirected; the checks come only after it is
    // restored, so they compare the saved values.
    const fs::path dataFolder = DataFolder();
    const fs::path settingsFile = SettingsFile();

    // A variable that was absent before is unset again rather than set to an empty string.
    oldHome ? ::setenv("HOME", oldHome->c_str(), 1) : ::unsetenv("HOME");
    oldConfig ? ::setenv("XDG_CONFIG_HOME", oldConfig->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing.
    fs::remove_all(home, ignored);

    EXPECT_EQ(dataFolder, home / "Documents" / "Tarvik");
    EXPECT_EQ(settingsFile, home / "Documents" / "Tarvik" / "软件配置.ini");
}

} // namespace
} // namespace velmora
