#pragma once

#include <filesystem>
#include <optional>

namespace velmora {

/// Under Wine, whose shell keeps the recycle bin in the Unix desktop's trash but does not say
/// where a deleted item went: deletes file through the shell with undo allowed and finds the
/// item it became in the trash (by its identity, or as the one new item of its name). Nothing
/// when not under Wine, when the file stays, or when the trash took it but two new items of its
/// name leave it unknown which one it became.
std::optional<std::filesystem::path> RecycleUnderWine(const std::filesystem::path& file);

} // namespace velmora
