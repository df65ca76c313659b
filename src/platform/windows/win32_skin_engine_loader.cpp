/*
 * Loads skin engine libraries by full path and keeps each one's attach entry point in a map keyed
 * by that path, so a library reached by two spellings of one path is loaded once. Load must
 * succeed for a library before Attach can call its entry point with the skin bytes.
 */
#include "platform/windows/win32_skin_engine_loader.h"

#include <system_error>
#include <utility>

#include "platform/program_folders.h"

namespace velmora {

namespace {

std::filesystem::path SystemLibraryFolder()
{
    wchar_t folder[MAX_PATH + 1] = {};
    // A length above MAX_PATH means the buffer was too small; that, like zero for a failure, gives
    // an empty path.
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH + 1);
    return length == 0 || length > MAX_PATH ? std::filesystem::path() : std::filesystem::path(folder);
}

std::filesystem::path FullPath(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    // When absolute fails the path is kept as given, so the map key is then the path unnormalized.
    return error ? path : full.lexically_normal();
}

} // namespace

std::filesystem::path SkinEngineFileName()
{
    return L"velmora-skin.dll";
}

Win32SkinEngineLoader::Win32SkinEngineLoader() : Win32SkinEngineLoader(RunningProgramFolder(), SystemLibraryFolder()) {}

Win32SkinEngineLoader::Win32SkinEngineLoader(std::filesystem::path programFolder, std::filesystem::path systemFolder)
    : m_programFolder(std::move(programFolder)), m_systemFolder(std::move(systemFolder))
{}

bool Win32SkinEngineLoader::Load(const std::filesystem::path& library)
{
    const std::filesystem::path full = FullPath(library);
    // A library already in the map is not loaded again; the call just succeeds.
    if (m_libraries.contains(full))
        return true;
    // The full path, and the library's own folder for what it needs in turn.
    const HMODULE module = LoadLibraryExW(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr)
        return false;
    const auto attach =
        reinterpret_cast<VelmoraSkinAttachFunction>(reinterpret_cast<void*>(GetProcAddress(module, kSkinAttachSymbol)));
    // A library without the attach symbol is unloaded again and never recorded.
    if (attach == nullptr) {
        FreeLibrary(module);
        return false;
    }
    m_libraries.emplace(full, attach);
    return true;
}

int Win32SkinEngineLoader::Attach(const std::filesystem::path& library, std::string_view skin)
{
    const auto found = m_libraries.find(FullPath(library));
    // -1 marks a library that Load never took.
    if (found == m_libraries.end())
        return -1;
    // An empty skin is passed as a null pointer with size zero.
    const auto* bytes = skin.empty() ? nullptr : reinterpret_cast<const unsigned char*>(skin.data());
    return found->second(bytes, skin.size(), nullptr, 0, 0, 0);
}

} // namespace velmora
