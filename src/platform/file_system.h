#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

/// The files and folders the program reads and writes. Paths are in the platform's own form.
/// Every operation reports failure through its result and never throws.
class FileSystem
{
public:
    virtual ~FileSystem() = default;

    /// The whole content of a file, or nothing when it cannot be read. Only a regular file is
    /// read: a FIFO, socket or device (or a link to one) reads as missing, without blocking.
    std::optional<std::string> ReadFile(const std::filesystem::path& file) const;

    /// The whole content of a file read into buffer, or nothing when it cannot be read. The bytes
    /// start at the beginning of buffer, which only ever grows: reading many files into one buffer
    /// allocates a few times rather than once per file.
    virtual std::optional<std::string_view> ReadFileInto(const std::filesystem::path& file,
                                                         std::string& buffer) const = 0;

    /// Replaces the whole content of a file, creating it when missing; on failure the old content
    /// stays whole and the result is false. A link is followed to its file, wherever it is. A
    /// file the user may not write (read-only, or no write permission for them) or that is not
    /// a regular file is refused. The file stays the same file (owner, permissions, links and
    /// other attributes). Folders are not created.
    virtual bool WriteFile(const std::filesystem::path& file, std::string_view bytes) = 0;

    /// True when something exists at the path, readable or not.
    virtual bool Exists(const std::filesystem::path& path) const = 0;

    /// True when the path names an existing folder.
    virtual bool IsFolder(const std::filesystem::path& path) const = 0;

    /// True when the path names a folder that carries no read-only, hidden, system or archive
    /// mark (its attributes masked with 0x37 are exactly the folder attribute); where the file
    /// system has no such marks, any folder. Dropped paths count as folders only then.
    virtual bool IsPlainFolder(const std::filesystem::path& path) const = 0;

    /// Creates the folder and every missing folder above it; true when it exists afterwards.
    virtual bool EnsureFolder(const std::filesystem::path& path) = 0;

    /// Removes the temporary files that killed saves of the program left directly in folder;
    /// those of a save still under way in another running process stay. betweenEntries (when
    /// given) runs after each entry looked at, so that a window stays answering over a large folder.
    virtual void RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                                           const std::function<void()>& betweenEntries) = 0;
};

/// True when a file name is one the program's saves give their temporary files: such a file is
/// never one of the user's, whether a save left it or is still writing it.
bool IsTemporaryFileName(std::basic_string_view<std::filesystem::path::value_type> name);

} // namespace velmora
