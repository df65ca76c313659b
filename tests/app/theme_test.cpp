/*
 * Checks how the skin engine's library is located, loaded and attached, and how a chosen theme is
 * applied and written to the settings file, against a fake file system and a recording engine
 * instead of the disk and a real library. SkinEngineSearch puts the engine file in the program,
 * module and system folders the recording engine reports. ThemeTest keeps a program state, a
 * settings file in memory and an engine that loads only its configured path. Each theme's skin is
 * the text "skin N", so the skins the engine received show which theme was applied.
 */
#include "app/theme.h"

#include <string>

#include <gtest/gtest.h>

#include "app/skin_engine.h"
#include "app/window_transparency.h"
#include "core/data_folder.h"
#include "core/ini_file.h"
#include "fakes/fake_file_system.h"
#include "fakes/recording_skin_engine.h"
#include "platform/code_page.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The engine's file in each folder the search order knows.
class SkinEngineSearch : public testing::Test
{
protected:
    /// A file system holding the engine's file at each of the given paths.
    static FakeFileSystem Holding(const std::vector<fs::path>& present)
    {
        FakeFileSystem files;
        // The bytes only make the path exist; whether it loads is decided by the recording
        // engine's loadable set.
        for (const fs::path& file : present)
            files.files[file] = "ELF";
        return files;
    }

    RecordingSkinEngine m_loader;
    // These paths are built from m_loader's folders, so m_loader must stay declared above them to
    // be initialised first.
    const fs::path m_besideProgram = m_loader.programFolder / SkinEngineFileName();
    const fs::path m_installed = m_loader.moduleFolder / SkinEngineFileName();
    const fs::path m_inSystem = m_loader.systemFolder / SkinEngineFileName();
};

TEST_F(SkinEngineSearch, LocateTakesTheConfiguredFileOrElseTheLastCopyFound)
{
    struct Case
    {
        const char* what;
        std::vector<fs::path> present;
        fs::path configured;
        fs::path expected;
    };
    // When the configured file is missing, the result is the copy found last: with copies beside
    // the program and in the system folder, the system copy wins.
    const Case cases[] = {
        {"configured file present", {"/x/engine.so", m_besideProgram, m_inSystem}, "/x/engine.so", "/x/engine.so"},
        {"blanks around the configured path", {"/x/engine.so"}, "  /x/engine.so ", "/x/engine.so"},
        {"configured file missing: the system copy wins", {m_besideProgram, m_inSystem}, "/x/engine.so", m_inSystem},
        {"only beside the program", {m_besideProgram}, "", m_besideProgram},
        {"only in the module folder", {m_installed}, "", m_installed},
        {"module folder and system folder: the system copy wins", {m_installed, m_inSystem}, "", m_inSystem},
        {"nothing anywhere keeps the configured path", {}, "/x/engine.so", "/x/engine.so"},
        {"nothing and nothing configured", {}, "", ""},
        {"the program's copy configured, as the main window does",
         {m_besideProgram, m_inSystem},
         m_besideProgram,
         m_besideProgram},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocateSkinEngine(Holding(c.present), m_loader, c.configured), c.expected) << c.what;
}

// The copy the main window configures: an m_installed program keeps its library in the module
// folder, which comes before a system-wide copy; a build keeps it beside the program.
TEST_F(SkinEngineSearch, TheProgramsOwnCopyIsBesideItOrElseInTheModuleFolder)
{
    struct Case
    {
        const char* what;
        std::vector<fs::path> present;
        fs::path expected;
        // settled is what LocateSkinEngine gives when the program's own copy is configured; with
        // only a system copy, that copy is missing, so the search settles on the system copy.
        fs::path settled;
    };
    const Case cases[] = {
        {"beside the program and m_installed",
         {m_besideProgram, m_installed, m_inSystem},
         m_besideProgram,
         m_besideProgram},
        {"m_installed, and a system copy", {m_installed, m_inSystem}, m_installed, m_installed},
        {"only a system copy", {m_inSystem}, m_besideProgram, m_inSystem},
        {"nowhere", {}, m_besideProgram, m_besideProgram},
    };
    for (const Case& c : cases) {
        const FakeFileSystem files = Holding(c.present);
        EXPECT_EQ(ProgramsOwnSkinEngine(files, m_loader), c.expected) << c.what;
        EXPECT_EQ(LocateSkinEngine(files, m_loader, ProgramsOwnSkinEngine(files, m_loader)), c.settled) << c.what;
    }
    m_loader.moduleFolder.clear(); // as on Windows
    // m_installed still names a file under the old module folder and that file exists, yet with
    // the folder cleared the result falls back to beside the program.
    EXPECT_EQ(ProgramsOwnSkinEngine(Holding({m_installed}), m_loader), m_besideProgram);
}

TEST(SkinEngine, AttachNeedsAFileThatLoadsAndAnAcceptedSkin)
{
    FakeFileSystem files;
    RecordingSkinEngine loader;
    const fs::path engine = "/opt/velmora/engine.so";
    EXPECT_FALSE(AttachSkin(files, loader, engine, "skin")); // no file
    files.files[engine] = "ELF";
    EXPECT_FALSE(AttachSkin(files, loader, engine, "skin")); // does not load
    EXPECT_TRUE(loader.attached.empty());
    loader.loadable.insert(engine);
    EXPECT_TRUE(SkinEngineReady(files, loader, engine));
    EXPECT_TRUE(AttachSkin(files, loader, engine, "skin"));
    // An attach result of 3 makes AttachSkin fail although the engine was called; the two recorded
    // attaches are this one and the one before, since the missing and unloadable cases never
    // reached the engine.
    loader.attachResult = 3;
    EXPECT_FALSE(AttachSkin(files, loader, engine, "skin"));
    EXPECT_EQ(loader.attached.size(), 2U);
}

// Themes chosen against an engine that takes every skin, with a settings file in memory.
class ThemeTest : public testing::Test
{
protected:
    // Puts the engine file at the configured path and marks it loadable, so themes attach unless a
    // test clears loader.loadable.
    ThemeTest()
    {
        state.skinEnginePath = "/opt/velmora/engine.so";
        files.files[state.skinEnginePath] = "ELF";
        loader.loadable.insert(state.skinEnginePath);
    }

    static ByteString SkinOf(int theme) { return "skin " + std::to_string(theme); }

    void Apply(int theme) { ApplyTheme(theme, SkinOf, state, files, loader); }
    void Restore() { RestoreTheme(SkinOf, state, files, loader); }
    // The section and key names are converted to the code page, as the settings file stores them.
    Text StoredTheme() const { return IniRead(files, SettingsFile(), LocalFromUtf8("启动项"), LocalFromUtf8("主题")); }
    void StoreTheme(const std::string& value)
    {
        files.files[SettingsFile()] = LocalFromUtf8("[启动项]\r\n主题=") + value + "\r\n";
    }
    std::vector<std::string> AttachedSkins() const
    {
        std::vector<std::string> skins;
        for (const auto& attached : loader.attached)
            skins.push_back(attached.skin);
        return skins;
    }

    ProgramState state;
    FakeFileSystem files;
    RecordingSkinEngine loader;
};

TEST_F(ThemeTest, EachThemeStoresItsValue)
{
    // Theme 10 stores an empty value and is read back from one; every other theme stores its own
    // number.
    const char* values[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "11", "12"};
    for (int theme = 1; theme <= kThemeCount; ++theme) {
        Apply(theme);
        EXPECT_EQ(StoredTheme(), values[theme - 1]) << theme;
        EXPECT_EQ(ThemeFromSettingValue(values[theme - 1]), theme);
    }
}

TEST_F(ThemeTest, TheDefaultThemeBringsBackTheLastSkin)
{
    Apply(5);
    // The default theme attaches the skin already current, so the engine sees skin 5 twice, while
    // the stored value becomes empty.
    Apply(kDefaultTheme);
    EXPECT_EQ(AttachedSkins(), (std::vector<std::string>{"skin 5", "skin 5"}));
    EXPECT_EQ(StoredTheme(), "");
}

TEST_F(ThemeTest, FirstStartHandsAnEmptySkinAndStoresAnEmptyTheme)
{
    Restore();
    // With no settings file, RestoreTheme hands over an empty skin and creates the file with the
    // section and an empty theme key.
    EXPECT_EQ(AttachedSkins(), std::vector<std::string>{""});
    EXPECT_EQ(files.files.at(SettingsFile()), LocalFromUtf8("[启动项]\r\n主题=\r\n"));
}

TEST_F(ThemeTest, OnlyExactStoredValuesApplyATheme)
{
    struct Case
    {
        std::string stored;
        std::vector<std::string> attached;
    };
    // "10" attaches nothing, because theme 10 is stored as an empty value; "03" shows the match is
    // on the exact text, not its number.
    const Case cases[] = {
        {"3", {"skin 3"}}, {"12", {"skin 12"}}, {"10", {}}, {"03", {}}, {"13", {}}, {"x", {}},
    };
    for (const Case& c : cases) {
        StoreTheme(c.stored);
        // The fixture is shared by all cases, so the recorded attaches and the write count are
        // cleared before each restore.
        loader.attached.clear();
        files.writeCount = 0;
        Restore();
        // The text read is kept in the state even when it names no theme.
        EXPECT_EQ(state.themeText, c.stored);
        EXPECT_EQ(AttachedSkins(), c.attached) << c.stored;
        // Applying rewrites the value it read; anything else leaves the file alone.
        EXPECT_EQ(files.writeCount, c.attached.empty() ? 0 : 1) << c.stored;
        EXPECT_EQ(StoredTheme(), c.stored);
    }
}

TEST_F(ThemeTest, WithoutAnEngineTheChoiceIsStoredAnyway)
{
    // The engine file still exists but no longer loads, so nothing attaches.
    loader.loadable.clear();
    Apply(7);
    EXPECT_TRUE(loader.attached.empty());
    EXPECT_EQ(StoredTheme(), "7");
    EXPECT_EQ(state.currentSkin, "skin 7");
}

TEST(WindowTransparency, SliderPositionsGiveAlphas)
{
    // The cases fit 255 × (100 − position) / 100 rounded down: position 2 gives 249.9, so 249.
    const std::pair<int, int> cases[] = {{1, 252}, {2, 249}, {50, 127}, {99, 2}, {100, 0}};
    for (const auto& [position, alpha] : cases)
        EXPECT_EQ(AlphaFromSliderPosition(position), alpha) << position;
    EXPECT_EQ(TransparencyLabelText(127), LocalFromUtf8("窗口透明数值：127"));
}

} // namespace
} // namespace velmora
