#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace velmora {

/// What tells whether a file is still the one a change left: its size, its times in the
/// system's own units and the identity of the file on its volume.
struct FileStamp
{
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::int64_t accessed = 0;
    std::uint64_t volume = 0;
    std::uint64_t identity = 0;

    bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file at path (a link is followed); nothing when there is no such file.
std::optional<FileStamp> StampOfFile(const std::filesystem::path& path);

/// How far an append has gone when it returns.
enum class AppendReach
{
    Written, // handed to the system: a process killed afterwards keeps them
    OnDisk,  // on the disk: a power cut afterwards keeps them too
};

/// Appends bytes to the end of file, creating it when missing; false when that fails.
bool AppendToFile(const std::filesystem::path& file, std::string_view bytes, AppendReach reach);

/// Puts what was written to the file on the disk; false when that fails.
bool SyncToDisk(const std::filesystem::path& file);

} // namespace velmora
