#pragma once

#include <filesystem>

#include "platform/file_stamp.h"

namespace velmora {

/// Moves or renames a file (a link itself) to any place on its volume; a file already at to is
/// never replaced (the move then fails).
bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

/// Gives the file (a link is followed) the access and modification times of stamp.
bool RestoreFileTimes(const std::filesystem::path& file, const FileStamp& stamp);

/// Takes a file that a deletion put into the trash (inTrash, the path FolderFiles::TrashFile gave)
/// back to original, never replacing a file there, and lets the trash forget it.
bool RestoreFromTrash(const std::filesystem::path& inTrash, const std::filesystem::path& original);

} // namespace velmora
