#pragma once

#include <memory>

#include "platform/file_replacement.h"
#include "platform/file_system.h"

namespace velmora {

/// Replaces the whole content of a file as Win32FileSystem::WriteFile does: through a new file
/// beside it that then takes its name; a read-only file, a folder or a device is refused. Without flushToDisk the bytes
/// are left in the disk cache, so that thousands of files are written quickly; a failed write still leaves the old
/// content.
bool ReplaceFileContent(const std::filesystem::path& file, std::string_view bytes, bool flushToDisk);

/// Starts replacing the whole content of a file piece by piece, in the same way; nothing when
/// the new file beside it cannot be made. Without linkedSources a file whose text is appended
/// is never read through a link.
std::unique_ptr<FileReplacement> StartFileReplacement(const std::filesystem::path& file, bool flushToDisk,
                                                      bool linkedSources);

/// Starts writing a new file piece by piece in the same way, where nothing has the name: the new
/// file takes it only if nothing took it meanwhile. The bytes are left in the disk cache.
std::unique_ptr<FileReplacement> StartFileCreation(const std::filesystem::path& file, bool linkedSources);

/// True when file attributes (as GetFileAttributesW gives them) masked with read-only, hidden,
/// system, folder and archive (0x37) are exactly the folder attribute; INVALID_FILE_ATTRIBUTES,
/// a missing path, has every bit set and is no plain folder.
bool IsPlainFolderAttributes(unsigned long attributes);

/// Files and folders through the Windows API.
class Win32FileSystem final : public FileSystem
{
public:
    std::optional<std::string_view> ReadFileInto(const std::filesystem::path& file, std::string& buffer) const override;
    bool WriteFile(const std::filesystem::path& file, std::string_view bytes) override;
    bool Exists(const std::filesystem::path& path) const override;
    bool IsFolder(const std::filesystem::path& path) const override;
    bool IsPlainFolder(const std::filesystem::path& path) const override;
    bool EnsureFolder(const std::filesystem::path& path) override;
    void RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                                   const std::function<void()>& betweenEntries) override;
};

} // namespace velmora
