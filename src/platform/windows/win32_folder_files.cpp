#include "platform/windows/win32_folder_files.h"

#include <memory>
#include <windows.h>
// windows.h makes these names macros for the API's W functions, which would rename the methods.
#undef DeleteFile
#undef MoveFile

#include "platform/name_case.h"
#include "platform/windows/case_rename.h"
#include "platform/windows/recycle_bin.h"
#include "platform/windows/search_handle.h"
#include "platform/windows/win32_file_system.h"
#include "platform/windows/win32_handle.h"

namespace velmora {

namespace {

bool IsDotOrDotDot(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

/// True for a link (a symbolic link or junction): a batch never reaches through one, so that
/// nothing outside its folder is changed.
bool IsLink(const std::filesystem::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// A zero file time tells SetFileTime to leave that time as it is.
FILETIME FileTimeOf(const std::optional<LocalTime>& time, bool& valid)
{
    FILETIME universal{};
    if (!time)
        return universal;
    SYSTEMTIME local{};
    local.wYear = static_cast<WORD>(time->year);
    local.wMonth = static_cast<WORD>(time->month);
    local.wDay = static_cast<WORD>(time->day);
    local.wHour = static_cast<WORD>(time->hour);
    local.wMinute = static_cast<WORD>(time->minute);
    local.wSecond = static_cast<WORD>(time->second);
    FILETIME localFileTime{};
    if (!SystemTimeToFileTime(&local, &localFileTime) || !LocalFileTimeToFileTime(&localFileTime, &universal))
        valid = false;
    return universal;
}

} // namespace

std::unique_ptr<FolderHold> Win32FolderFiles::HoldFolder(const std::filesystem::path& /*folder*/)
{
    return nullptr; // the Windows calls take whole paths only
}

bool Win32FolderFiles::ListEntries(const std::filesystem::path& folder,
                                   const std::function<void(const FolderEntry&)>& visit) const
{
    std::wstring pattern = folder.native();
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    SearchHandle search(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                         FIND_FIRST_EX_LARGE_FETCH));
    if (search.get() == INVALID_HANDLE_VALUE) {
        search.release();
        // A drive's root has no entries for itself and its parent, so it can be empty.
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    do {
        if (IsDotOrDotDot(found.cFileName))
            continue;
        visit(FolderEntry{found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(search.get(), &found));
    return GetLastError() == ERROR_NO_MORE_FILES;
}

bool Win32FolderFiles::MoveFile(const NativePath& from, const NativePath& to)
{
    // Into a real sub-folder only, never through a link named like one.
    const std::filesystem::path toFolder = std::filesystem::path(to).parent_path();
    if (toFolder != std::filesystem::path(from).parent_path() && IsLink(toFolder))
        return false;
    if (IsCaseRename(from, to))
        return RenameCase(from, to);
    // Without MOVEFILE_REPLACE_EXISTING another file at the target makes the move fail, but the
    // file itself under its own name (through a doubled separator, say) would "move" onto itself.
    if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    return MoveFileW(from.c_str(), to.c_str()) != FALSE;
}

bool Win32FolderFiles::DeleteFile(const NativePath& file)
{
    // The system itself keeps folders and read-only files.
    return DeleteFileW(file.c_str()) != FALSE;
}

std::optional<TrashedFile> Win32FolderFiles::TrashFile(const NativePath& file)
{
    // The shell would take read-only files and those the user may not delete (after asking, or
    // silently without a window): only what DeleteFile deletes goes to the bin.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
        return std::nullopt;
    if (!Win32Handle(CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr))
             .Valid())
        return std::nullopt;
    std::optional<std::filesystem::path> inBin = MoveToRecycleBin(file);
    if (!inBin)
        return std::nullopt;
    std::optional<FileStamp> stamp = StampOf(inBin->native());
    return TrashedFile{std::move(*inBin), stamp};
}

std::optional<std::string_view> Win32FolderFiles::ReadFileInto(const std::filesystem::path& file,
                                                               std::string& buffer) const
{
    if (IsLink(file))
        return std::nullopt;
    return Win32FileSystem().ReadFileInto(file, buffer);
}

bool Win32FolderFiles::WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    return !IsLink(file) && ReplaceFileContent(file, bytes, false);
}

std::unique_ptr<FileReplacement> Win32FolderFiles::ReplaceInPieces(const std::filesystem::path& file)
{
    if (IsLink(file))
        return nullptr;
    return StartFileReplacement(file, false, false);
}

std::unique_ptr<FileReplacement> Win32FolderFiles::CreateInPieces(const std::filesystem::path& file)
{
    return StartFileCreation(file, false);
}

std::optional<FileStamp> Win32FolderFiles::SetFileTimes(const NativePath& file,
                                                        const std::optional<LocalTime>& creation,
                                                        const std::optional<LocalTime>& access,
                                                        const std::optional<LocalTime>& modification)
{
    bool valid = true;
    const FILETIME creationTime = FileTimeOf(creation, valid);
    const FILETIME accessTime = FileTimeOf(access, valid);
    const FILETIME modificationTime = FileTimeOf(modification, valid);
    // Opening for writing fails for a read-only file, which so keeps its times; the mark is
    // asked too, as a system that lets the administrator open it anyway (Wine) would not keep it.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (!valid || IsLink(file) || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return std::nullopt;
    const std::optional<FileStamp> before = StampOfFile(file);
    Win32Handle handle(CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!before || !handle.Valid() || SetFileTime(handle.Get(), &creationTime, &accessTime, &modificationTime) == FALSE)
        return std::nullopt;
    return before;
}

} // namespace velmora
