/*
 * Finds and loads the skin engine library through the given FileSystem and SkinEngineLoader.
 * LocateSkinEngine takes a configured path that has a file behind it and otherwise looks in three
 * loader folders, while ProgramsOwnSkinEngine chooses between two copies. SkinEngineReady and
 * AttachSkin short-circuit, so the loader is asked to load only a path that exists and to attach
 * only after a successful load.
 */
#include "app/skin_engine.h"

namespace velmora {

namespace {
std::filesystem::path WithoutSurroundingBlanks(const std::filesystem::path& path)
{
    const auto& text = path.native();
    // Only spaces are trimmed, not tabs, and a path of nothing but spaces becomes empty. For "
    // e.dll " first is 2 and the last non-space is at 6, so substr(2, 5) gives "e.dll".
    const auto first = text.find_first_not_of(' ');
    if (first == std::filesystem::path::string_type::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
} // namespace

std::filesystem::path LocateSkinEngine(const FileSystem& files, const SkinEngineLoader& loader,
                                       const std::filesystem::path& configuredPath)
{
    std::filesystem::path engine = WithoutSurroundingBlanks(configuredPath);
    if (!engine.empty() && files.Exists(engine))
        return engine;
    // Both are looked at, so a system-wide copy wins over one beside the program here; the
    // program asks again with its own folder's copy as the configured path.
    for (const std::filesystem::path& folder : {loader.ProgramFolder(), loader.ModuleFolder(), loader.SystemFolder()}) {
        std::filesystem::path candidate = folder / SkinEngineFileName();
        // An empty folder is skipped; otherwise candidate would be the bare file name.
        if (!folder.empty() && files.Exists(candidate))
            engine = std::move(candidate);
    }
    return engine;
}

std::filesystem::path ProgramsOwnSkinEngine(const FileSystem& files, const SkinEngineLoader& loader)
{
    const std::filesystem::path besideProgram = loader.ProgramFolder() / SkinEngineFileName();
    if (files.Exists(besideProgram) || loader.ModuleFolder().empty())
        return besideProgram;
    std::filesystem::path installed = loader.ModuleFolder() / SkinEngineFileName();
    return files.Exists(installed) ? installed : besideProgram;
}

bool SkinEngineReady(const FileSystem& files, SkinEngineLoader& loader, const std::filesystem::path& enginePath)
{
    return !enginePath.empty() && files.Exists(enginePath) && loader.Load(enginePath);
}

bool AttachSkin(const FileSystem& files, SkinEngineLoader& loader, const std::filesystem::path& enginePath,
                const ByteString& skin)
{
    return SkinEngineReady(files, loader, enginePath) && loader.Attach(enginePath, skin) == 0;
}

} // namespace velmora
