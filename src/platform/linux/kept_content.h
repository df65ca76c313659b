#pragma once

#include <filesystem>
#include <string_view>
#include <sys/stat.h>

#include "platform/file_replacement.h"

namespace velmora {

/// Keeps the old file at file (found: its status when the rewrite began) under keptName, just
/// before a new file takes its name: the old file itself by a hard link where keptName is on its
/// volume, a copy of its content otherwise; NotKept when neither works or file is no longer the
/// file found.
KeptContent KeepOldFile(const std::filesystem::path& file, const struct stat& found,
                        const std::filesystem::path& keptName);

/// Keeps bytes, the content of a file about to be rewritten in place, as a new file at keptName.
KeptContent KeepOldContent(std::string_view bytes, const std::filesystem::path& keptName);

} // namespace velmora
