#pragma once

#include <filesystem>

namespace velmora {

/// True when FolderFiles::WriteFile would give the file a new content; nothing is written.
bool BatchWouldWrite(const std::filesystem::path& file);

/// True when FolderFiles::DeleteFile would take the file away; nothing is removed.
bool BatchWouldRemove(const std::filesystem::path& file);

/// True when FolderFiles::SetFileTimes would give the file the times it is given; nothing is set.
bool BatchWouldSetTimes(const std::filesystem::path& file);

} // namespace velmora
