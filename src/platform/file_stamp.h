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

/// Appends bytes to the end of file, creating it when missing, and returns only once they are on
/// the disk; false when any of that fails.
bool AppendDurably(const std::filesystem::path& file, std::string_view bytes);

} // namespace velmora
