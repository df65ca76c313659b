#include "platform/linux/linux_file_system.h"

#include <sys/stat.h>
#include <system_error>

#include "platform/linux/fd_io.h"
#include "platform/linux/linux_file_replacement.h"
#include "platform/linux/temporary_files.h"

namespace velmora {

std::optional<std::string_view> LinuxFileSystem::ReadFileInto(const std::filesystem::path& file,
                                                              std::string& buffer) const
{
    try {
        if (file.empty()) {
            return std::nullopt;
        }
        // Only regular files: a settings file linked to a device or a FIFO reads as missing
        // rather than endlessly or never.
        struct stat info
        {};
        const UniqueFd fd = OpenRegularFile(file.c_str(), 0, &info);
        if (!fd.Valid()) {
            return std::nullopt;
        }
        return ReadToEnd(fd.Get(), static_cast<std::size_t>(info.st_size), buffer);
    } catch (...) { // std::bad_alloc, std::length_error
        return std::nullopt;
    }
}

bool LinuxFileSystem::WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    // The program's own files may be links into a folder of the user's, which keep them.
    return ReplaceFileContent(file, bytes, LinkRule::FollowAnywhere, true);
}

bool LinuxFileSystem::Exists(const std::filesystem::path& path) const
{
    struct stat info
    {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

bool LinuxFileSystem::IsFolder(const std::filesystem::path& path) const
{
    if (path.empty()) {
        return false;
    }
    struct stat info
    {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool LinuxFileSystem::EnsureFolder(const std::filesystem::path& path)
{
    try {
        if (path.empty()) {
            return false;
        }
        std::error_code error;
        std::filesystem::create_directories(path, error);
        // The result of create_directories is not trusted on its own (a trailing separator or a
        // folder created meanwhile by someone else): what counts is that the folder exists now.
        return IsFolder(path);
    } catch (...) {
        return false;
    }
}

void LinuxFileSystem::RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                                                const std::function<void()>& betweenEntries)
{
    velmora::RemoveLeftoverTemporaries(folder, betweenEntries);
}

} // namespace velmora
