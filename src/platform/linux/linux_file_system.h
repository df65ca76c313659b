/*
 * Declares the FileSystem that reads only regular files and writes by replacing a file's whole
 * content, following links anywhere and flushing to disk.
 */
#pragma once

#include "platform/file_system.h"

namespace velmora {

/// Files and folders through POSIX calls.
class LinuxFileSystem final : public FileSystem
{
public:
    std::optional<std::string_view> ReadFileInto(const std::filesystem::path& file, std::string& buffer) const override;
    bool WriteFile(const std::filesystem::path& file, std::string_view bytes) override;
    // Uses lstat, so a dangling link still exists.
    bool Exists(const std::filesystem::path& path) const override;
    bool IsFolder(const std::filesystem::path& path) const override;
    // IsFolder uses stat, so a link to a folder counts as plain too.
    bool IsPlainFolder(const std::filesystem::path& path) const override { return IsFolder(path); }
    bool EnsureFolder(const std::filesystem::path& path) override;
    void RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                                   const std::function<void()>& betweenEntries) override;
};

} // namespace velmora
