#include "platform/windows/wine_trash.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

// windows.h first: the other headers build on its types.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include "platform/file_stamp.h"
#include "platform/windows/wide_text.h"

namespace velmora {

namespace {

/// Wine's own export that gives the Windows path a Unix path is seen under (freed from the
/// process heap); absent on Windows itself.
using DosFileNameFunction = wchar_t*(CDECL*)(const char* unixPath);

struct SearchCloser
{
    void operator()(HANDLE search) const { FindClose(search); }
};
using SearchHandle = std::unique_ptr<void, SearchCloser>;

std::wstring Environment(const wchar_t* name)
{
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

// The trash of the freedesktop rules, which Wine's shell uses: $XDG_DATA_HOME/Trash, by default
// in ~/.local/share, both as the Unix process sees them.
std::filesystem::path WineTrashFiles()
{
    const auto dosFileName = reinterpret_cast<DosFileNameFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (dosFileName == nullptr)
        return {};
    std::filesystem::path dataHome;
    const std::wstring unixDataHome = Environment(L"XDG_DATA_HOME");
    if (unixDataHome.starts_with(L'/')) {
        if (wchar_t* dos = dosFileName(CodePageFromWide(CP_UTF8, unixDataHome).c_str())) {
            dataHome = dos;
            HeapFree(GetProcessHeap(), 0, dos);
        }
    } else {
        // Wine gives the Unix home as an NT path, "\??\Z:\home\user".
        std::wstring home = Environment(L"WINEHOMEDIR");
        if (home.starts_with(L"\\??\\"))
            home.erase(0, 4);
        if (!home.empty())
            dataHome = std::filesystem::path(home) / L".local" / L"share";
    }
    return dataHome.empty() ? dataHome : dataHome / L"Trash" / L"files";
}

// Wine names an item after the file, with a suffix where the name is taken in the trash.
std::vector<std::wstring> NamesStartingWith(const std::filesystem::path& folder, const std::wstring& name)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = (folder / (name + L'*')).native();
    SearchHandle search(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0));
    if (search.get() == INVALID_HANDLE_VALUE) {
        search.release();
        return names;
    }
    do
        names.emplace_back(found.cFileName);
    while (FindNextFileW(search.get(), &found));
    std::sort(names.begin(), names.end());
    return names;
}

// Where the trash cannot take a file, Wine's shell deletes it for good without a word, which
// would leave the run's journal without it: the file then stays, for a deletion that says so.
bool MakeFolders(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

bool SameFile(const std::optional<FileStamp>& one, const std::optional<FileStamp>& other)
{
    return one && other && one->volume == other->volume && one->identity == other->identity;
}

} // namespace

std::optional<std::filesystem::path> RecycleUnderWine(const std::filesystem::path& file)
{
    const std::filesystem::path trash = WineTrashFiles();
    if (trash.empty() || !MakeFolders(trash) || !MakeFolders(trash.parent_path() / L"info"))
        return std::nullopt;
    const std::wstring name = file.filename().native();
    const std::optional<FileStamp> before = StampOfFile(file);
    const std::vector<std::wstring> earlier = NamesStartingWith(trash, name);

    // The shell takes a list of paths, each ended by a NUL, the list by another.
    std::wstring from = file.native();
    from.push_back(L'\0');
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NO_UI;
    if (SHFileOperationW(&operation) != 0 || operation.fAnyOperationsAborted ||
        GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES)
        return std::nullopt;

    const std::vector<std::wstring> later = NamesStartingWith(trash, name);
    std::vector<std::wstring> added;
    std::set_difference(later.begin(), later.end(), earlier.begin(), earlier.end(), std::back_inserter(added));
    // Moved within its volume the file keeps its identity; copied from another volume it is the
    // one item that appeared.
    for (const std::wstring& candidate : added)
        if (SameFile(StampOfFile(trash / candidate), before))
            return trash / candidate;
    if (added.size() == 1)
        return trash / added.front();
    return std::nullopt;
}

} // namespace velmora
