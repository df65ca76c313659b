#pragma once

#include <filesystem>
#include <optional>

namespace velmora {

/// Moves a file (a link itself) to the user's recycle bin; the item's path in the bin, or nothing
/// when the file stays where it is (no bin takes it, or the shell refused). The file is never
/// deleted for good here.
std::optional<std::filesystem::path> MoveToRecycleBin(const std::filesystem::path& file);

/// Moves an item of the recycle bin back to original, never replacing a file there, and removes
/// the bin's record of it, so that the bin does not go on listing an item it no longer holds.
bool TakeBackFromRecycleBin(const std::filesystem::path& inBin, const std::filesystem::path& original);

} // namespace velmora
