#include "app/settings_keys.h"

namespace velmora {

// Written as their code page 936 bytes: start-up reads the settings file with these names, and
// converting them would open the conversion tables only for that.

const Text& StartSection()
{
    static const Text section = "\xC6\xF4\xB6\xAF\xCF\xEE"; // 启动项
    return section;
}

const Text& RunTimeKey()
{
    static const Text key = "\xC6\xF4\xB6\xAF\xCA\xB1\xBC\xE4"; // 启动时间
    return key;
}

const Text& ThemeKey()
{
    static const Text key = "\xD6\xF7\xCC\xE2"; // 主题
    return key;
}

} // namespace velmora
