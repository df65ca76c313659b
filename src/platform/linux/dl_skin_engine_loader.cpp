/*
 * Loads skin engine shared libraries with the dynamic linker and calls their attach entry point.
 * Load opens a library once per normalized absolute path and records its handle and resolved entry
 * point in a map; Attach looks the same path up there, so it succeeds only after a successful Load
 * of that library.
 */
#include "platform/linux/dl_skin_engine_loader.h"

#include <dlfcn.h>
#include <system_error>
#include <utility>

#include "platform/program_folders.h"

namespace velmora {

namespace {
// Falls back to the path as given when it cannot be made absolute; normalizing lets "a/./x.so" and
// "a/x.so" share one map entry.
std::filesystem::path FullPath(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal();
}
} // namespace

std::filesystem::path SkinEngineFileName()
{
    return "libvelmora-skin.so";
}

DlSkinEngineLoader::DlSkinEngineLoader()
    : DlSkinEngineLoader(RunningProgramFolder(), InstalledModuleFolder(), "/usr/lib")
{}

DlSkinEngineLoader::DlSkinEngineLoader(std::filesystem::path programFolder, std::filesystem::path moduleFolder,
                                       std::filesystem::path systemFolder)
    : m_programFolder(std::move(programFolder)), m_moduleFolder(std::move(moduleFolder)),
      m_systemFolder(std::move(systemFolder))
{}

DlSkinEngineLoader::~DlSkinEngineLoader()
{
    // Loaded with RTLD_NODELETE: the code stays mapped while the application may still hold
    // what the engine gave it; this only gives the handles back.
    for (const auto& [path, library] : m_libraries)
        dlclose(library.handle);
}

bool DlSkinEngineLoader::Load(const std::filesystem::path& library)
{
    const std::filesystem::path full = FullPath(library);
    if (m_libraries.contains(full))
        return true;
    // RTLD_NOW resolves every symbol here, so a library with unresolved symbols fails Load instead
    // of failing later during a call.
    void* handle = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr)
        return false;
    auto attach = reinterpret_cast<VelmoraSkinAttachFunction>(dlsym(handle, kSkinAttachSymbol));
    if (attach == nullptr) {
        // A library without the entry point is not recorded, so a later Load tries it again.
        dlclose(handle);
        return false;
    }
    m_libraries.emplace(full, Library{handle, attach});
    return true;
}

int DlSkinEngineLoader::Attach(const std::filesystem::path& library, std::string_view skin)
{
    const auto found = m_libraries.find(FullPath(library));
    // Returns -1 for a library that Load never recorded.
    if (found == m_libraries.end())
        return -1;
    // An empty skin is passed as a null pointer with size 0.
    const auto* bytes = skin.empty() ? nullptr : reinterpret_cast<const unsigned char*>(skin.data());
    return found->second.attach(bytes, skin.size(), nullptr, 0, 0, 0);
}

} // namespace velmora
