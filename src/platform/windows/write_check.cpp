#include "platform/write_check.h"

#include <windows.h>

namespace velmora {

namespace {

constexpr DWORD kRefused = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY;

} // namespace

// The system refuses read-only files and folders; a missing file is made.
bool BatchWouldWrite(const std::filesystem::path& file)
{
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() == ERROR_FILE_NOT_FOUND
                                                 : (attributes & kRefused) == 0;
}

bool BatchWouldRemove(const std::filesystem::path& file)
{
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kRefused) == 0;
}

// A folder's read-only mark does not keep names from being added or taken.
bool BatchWouldChangeFolder(const std::filesystem::path& folder)
{
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool BatchWouldSetTimes(const std::filesystem::path& file)
{
    return BatchWouldRemove(file);
}

} // namespace velmora
