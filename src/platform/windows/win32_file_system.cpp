#include "platform/windows/win32_file_system.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <windows.h>

#include "platform/windows/search_handle.h"
#include "platform/windows/win32_handle.h"

namespace velmora {

namespace {

/// Deletes a file when it goes out of scope, unless released.
class DeleteOnExit
{
public:
    explicit DeleteOnExit(std::wstring path) : m_path(std::move(path)) {}
    DeleteOnExit(const DeleteOnExit&) = delete;
    DeleteOnExit& operator=(const DeleteOnExit&) = delete;
    ~DeleteOnExit()
    {
        if (m_armed)
            DeleteFileW(m_path.c_str());
    }
    void Release() noexcept { m_armed = false; }

private:
    std::wstring m_path;
    bool m_armed = true;
};

bool WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

constexpr std::wstring_view kTemporaryPrefix = L".velmora-tmp-";

/// A new, unique temporary file in folder for a save; its name carries the program's own mark
/// and the process id, so that one left behind by a killed save can be told from a save still
/// under way.
Win32Handle CreateTemporary(const std::filesystem::path& folder, std::wstring& tempPath)
{
    static std::atomic<unsigned long long> counter{GetTickCount64()};
    std::wstring prefix = folder.empty() ? std::wstring{} : folder.native();
    if (!prefix.empty() && prefix.back() != L'\\' && prefix.back() != L'/')
        prefix += L'\\';
    prefix += std::wstring(kTemporaryPrefix) + std::to_wstring(GetCurrentProcessId()) + L'-';
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring candidate = prefix + std::to_wstring(counter++ % 1000000);
        Win32Handle temp(
            CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (temp.Valid()) {
            tempPath = std::move(candidate);
            return temp;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return Win32Handle();
    }
    return Win32Handle();
}

/// True when a temporary file of this name may belong to a save still under way: its name
/// carries the id of a running process other than this one.
bool BelongsToARunningProcess(std::wstring_view name)
{
    name.remove_prefix(kTemporaryPrefix.size());
    const std::size_t dash = name.find(L'-');
    if (dash == std::wstring_view::npos || dash == 0)
        return false;
    const std::wstring digits(name.substr(0, dash));
    wchar_t* end = nullptr;
    const unsigned long pid = std::wcstoul(digits.c_str(), &end, 10);
    if (end != digits.c_str() + digits.size() || pid == 0 || pid == GetCurrentProcessId())
        return false;
    Win32Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    DWORD exitCode = 0;
    if (!process.Valid())
        return GetLastError() == ERROR_ACCESS_DENIED; // someone else's process
    return GetExitCodeProcess(process.Get(), &exitCode) && exitCode == STILL_ACTIVE;
}

/// A new content written into a temporary file beside the target, which takes the target's name
/// on Commit; the temporary file is deleted unless it did.
class Win32FileReplacement final : public FileReplacement
{
public:
    /// replaces: whether the new file may take the place of a file that has the name.
    Win32FileReplacement(std::filesystem::path target, std::wstring tempPath, Win32Handle temp, bool flushToDisk,
                         bool linkedSources, bool replaces)
        : m_target(std::move(target)), m_tempPath(std::move(tempPath)), m_removeTemp(m_tempPath),
          m_temp(std::move(temp)), m_flushToDisk(flushToDisk), m_linkedSources(linkedSources), m_replaces(replaces)
    {}

    bool Append(std::string_view bytes) override
    {
        m_failed = m_failed || !WriteAll(m_temp.Get(), bytes);
        return !m_failed;
    }

    AppendedText AppendTextOf(const std::filesystem::path& source) override
    {
        if (m_failed)
            return AppendedText::WriteFailed;
        const DWORD attributes = GetFileAttributesW(source.c_str());
        if (!m_linkedSources && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return AppendedText::Unreadable;
        const std::optional<std::string_view> content = Win32FileSystem().ReadFileInto(source, m_sourceBuffer);
        if (!content)
            return AppendedText::Unreadable;
        return Append(content->substr(0, content->find('\0'))) ? AppendedText::Appended : AppendedText::WriteFailed;
    }

    bool Commit() override
    {
        if (m_failed || !m_temp.Valid() || (m_flushToDisk && !FlushFileBuffers(m_temp.Get())) || !m_temp.Close()) {
            m_failed = true;
            return false;
        }
        const DWORD moveFlags =
            (m_replaces ? MOVEFILE_REPLACE_EXISTING : 0) | (m_flushToDisk ? MOVEFILE_WRITE_THROUGH : 0);
        if (!MoveFileExW(m_tempPath.c_str(), m_target.c_str(), moveFlags)) {
            m_failed = true;
            return false;
        }
        m_removeTemp.Release();
        return true;
    }

private:
    std::filesystem::path m_target;
    std::wstring m_tempPath;
    DeleteOnExit m_removeTemp;
    Win32Handle m_temp;
    bool m_flushToDisk;
    bool m_linkedSources;
    bool m_replaces;
    std::string m_sourceBuffer; // each source is read into it in turn
    bool m_failed = false;
};

std::unique_ptr<FileReplacement> StartReplacementUnchecked(const std::filesystem::path& file, bool flushToDisk,
                                                           bool linkedSources, bool replaces)
{
    if (file.empty() || !file.has_filename())
        return nullptr;
    // The system refuses to write a read-only file; the replacement must refuse it as well, and
    // anything that is no plain file.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return nullptr;
    // A unique new file in the target's own folder, so that the final move stays on one volume.
    std::wstring tempPath;
    Win32Handle temp = CreateTemporary(file.parent_path(), tempPath);
    if (!temp.Valid())
        return nullptr;
    return std::make_unique<Win32FileReplacement>(file, tempPath, std::move(temp), flushToDisk, linkedSources,
                                                  replaces);
}

/// Reads from the file to its end into buffer, starting at its beginning; the file's size sizes
/// the buffer so that it is read in one call. The bytes read, or nothing on a read error.
std::optional<std::string_view> ReadToEnd(HANDLE file, std::string& buffer)
{
    constexpr std::size_t kUnknownSizeBuffer = 65536;
    LARGE_INTEGER size{};
    // One byte beyond the size lets the read that finds the end come back at once.
    const std::size_t wanted = GetFileSizeEx(file, &size) && size.QuadPart > 0
                                   ? static_cast<std::size_t>(size.QuadPart) + 1
                                   : kUnknownSizeBuffer;
    if (buffer.size() < wanted)
        buffer.resize(wanted);
    std::size_t done = 0;
    for (;;) {
        if (done == buffer.size())
            buffer.resize(buffer.size() * 2); // the file grew meanwhile
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(buffer.size() - done, 1U << 30));
        DWORD got = 0;
        if (!::ReadFile(file, buffer.data() + done, chunk, &got, nullptr))
            return std::nullopt;
        if (got == 0)
            return std::string_view(buffer.data(), done);
        done += got;
    }
}

} // namespace

bool ReplaceFileContent(const std::filesystem::path& file, std::string_view bytes, bool flushToDisk)
{
    const std::unique_ptr<FileReplacement> replacement = StartFileReplacement(file, flushToDisk, true);
    return replacement && replacement->Append(bytes) && replacement->Commit();
}

std::unique_ptr<FileReplacement> StartFileReplacement(const std::filesystem::path& file, bool flushToDisk,
                                                      bool linkedSources)
{
    try {
        return StartReplacementUnchecked(file, flushToDisk, linkedSources, true);
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<FileReplacement> StartFileCreation(const std::filesystem::path& file, bool linkedSources)
{
    try {
        return StartReplacementUnchecked(file, false, linkedSources, false);
    } catch (...) {
        return nullptr;
    }
}

std::optional<std::string_view> Win32FileSystem::ReadFileInto(const std::filesystem::path& file,
                                                              std::string& buffer) const
{
    try {
        if (file.empty())
            return std::nullopt;
        Win32Handle handle(CreateFileW(file.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        // Only files on a disk: a device or pipe opened by name is never read.
        if (!handle.Valid() || GetFileType(handle.Get()) != FILE_TYPE_DISK)
            return std::nullopt;
        return ReadToEnd(handle.Get(), buffer);
    } catch (...) { // std::bad_alloc, std::length_error
        return std::nullopt;
    }
}

bool Win32FileSystem::WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    return ReplaceFileContent(file, bytes, true);
}

bool Win32FileSystem::Exists(const std::filesystem::path& path) const
{
    return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Win32FileSystem::IsFolder(const std::filesystem::path& path) const
{
    if (path.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsPlainFolderAttributes(unsigned long attributes)
{
    constexpr DWORD kMarks = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                             FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE;
    return (attributes & kMarks) == FILE_ATTRIBUTE_DIRECTORY;
}

bool Win32FileSystem::IsPlainFolder(const std::filesystem::path& path) const
{
    return !path.empty() && IsPlainFolderAttributes(GetFileAttributesW(path.c_str()));
}

bool Win32FileSystem::EnsureFolder(const std::filesystem::path& path)
{
    try {
        if (path.empty())
            return false;
        // Every missing level is created in turn, from the top down.
        std::error_code error;
        std::filesystem::create_directories(path, error);
        return IsFolder(path);
    } catch (...) {
        return false;
    }
}

bool IsTemporaryFileName(std::wstring_view name)
{
    return name.starts_with(kTemporaryPrefix);
}

void Win32FileSystem::RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                                                const std::function<void()>& betweenEntries)
{
    if (folder.empty())
        return;
    const std::filesystem::path pattern = folder / (std::wstring(kTemporaryPrefix) + L'*');
    WIN32_FIND_DATAW found{};
    // Closed also when betweenEntries throws.
    SearchHandle search(FindFirstFileW(pattern.c_str(), &found));
    if (search.get() == INVALID_HANDLE_VALUE) {
        search.release(); // nothing to close
        return;
    }
    do {
        const std::wstring_view name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && IsTemporaryFileName(name) &&
            !BelongsToARunningProcess(name))
            DeleteFileW((folder / found.cFileName).c_str());
        if (betweenEntries)
            betweenEntries();
    } while (FindNextFileW(search.get(), &found));
}

} // namespace velmora
