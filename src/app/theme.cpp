/*
 * Converts each of the twelve themes to and from the text the settings file keeps. A theme is
 * applied by setting the current skin, handing it to the skin engine and storing the choice, and
 * RestoreTheme feeds the stored text back through ApplyTheme.
 */
#include "app/theme.h"

#include "app/settings_keys.h"
#include "app/skin_engine.h"
#include "core/data_folder.h"
#include "core/ini_file.h"

namespace velmora {

namespace {
constexpr std::string_view kSettingValues[kThemeCount] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "11", "12"};
} // namespace

std::string_view ThemeSettingValue(int theme)
{
    // The entry is found at index theme - 1, so theme must be 1 to kThemeCount; theme 1 reads
    // entry 0.
    return kSettingValues[theme - 1];
}

std::optional<int> ThemeFromSettingValue(std::string_view stored)
{
    for (int theme = 1; theme <= kThemeCount; ++theme) {
        // The comparison is exact, so "11" matches only theme 11 and never theme 1.
        if (ThemeSettingValue(theme) == stored)
            return theme;
    }
    return std::nullopt;
}

void ApplyTheme(int theme, const ThemeSkinSource& themeSkin, ProgramState& state, FileSystem& files,
                SkinEngineLoader& loader)
{
    if (theme != kDefaultTheme)
        state.currentSkin = themeSkin(theme);
    AttachSkin(files, loader, state.skinEnginePath, state.currentSkin);
    IniWrite(files, SettingsFile(), StartSection(), ThemeKey(), ThemeSettingValue(theme));
}

void RestoreTheme(const ThemeSkinSource& themeSkin, ProgramState& state, FileSystem& files, SkinEngineLoader& loader)
{
    state.themeText = IniRead(files, SettingsFile(), StartSection(), ThemeKey());
    if (const std::optional<int> theme = ThemeFromSettingValue(state.themeText))
        ApplyTheme(*theme, themeSkin, state, files, loader);
}

} // namespace velmora
