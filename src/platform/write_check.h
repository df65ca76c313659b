#pragma once

#include <filesystem>

namespace velmora {

/// True when FolderFiles::WriteFile would give the file a new content; nothing is written.
bool BatchWouldWrite(const std::filesystem::path& file);

/// True when FolderFiles::DeleteFile would take the file away; nothing is removed.
bool BatchWouldRemove(const std::filesystem::path& file);

/// True when names may be added to or taken from the folder (a move or a deletion in it);
/// nothing is changed.
bool BatchWouldChangeFolder(const std::filesystem::path& folder);

/// True when FolderFiles::SetFileTimes would give the file the times it is given; nothing is set.
bool BatchWouldSetTimes(const std::filesystem::path& file);

} // namespace velmora
