#pragma once

#include <filesystem>
#include <optional>

namespace velmora {

/// Under Wine, whose shell keeps the recycle bin in the Unix desktop's trash but does not say
/// where a deleted item went: deletes file through the shell with undo allowed and finds the
/// item it became in the trash. Nothing when not under Wine or when the file stays.
std::optional<std::filesystem::path> RecycleUnderWine(const std::filesystem::path& file);

} // namespace velmora
