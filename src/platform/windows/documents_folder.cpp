#include <memory>

// windows.h first: the other headers build on its types.
// clang-format off
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

#include "platform/folders.h"

namespace velmora {

namespace {
struct TaskMemoryFree
{
    void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

// No flags: the folder is looked up, never created.
std::filesystem::path KnownFolder(const KNOWNFOLDERID& id)
{
    wchar_t* found = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, 0, nullptr, &found);
    const std::unique_ptr<wchar_t, TaskMemoryFree> owned(found);
    if (FAILED(result) || found == nullptr)
        return {};
    return std::filesystem::path(found);
}
} // namespace

std::filesystem::path DocumentsFolder()
{
    return KnownFolder(FOLDERID_Documents);
}

std::filesystem::path StateFolder()
{
    const std::filesystem::path localData = KnownFolder(FOLDERID_LocalAppData);
    return localData.empty() ? localData : localData / L"Velmora";
}

} // namespace velmora
