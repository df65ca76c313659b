#pragma once

#include <filesystem>
#include <optional>

#include "platform/linux/held_folder.h"

namespace velmora {

/// Moves the file named by located (whose whole path is file) into the user's trash as the
/// freedesktop trash rules lay it out: the home trash for a file on its volume, the volume's own
/// trash otherwise. Its path in the trash, or nothing when no trash takes it.
std::optional<std::filesystem::path> MoveToFreedesktopTrash(FolderRelativeName located,
                                                            const std::filesystem::path& file);

} // namespace velmora
