#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>

#include "platform/linux/unique_fd.h"

namespace velmora {

/// Creates a new, unique temporary file in folder for a save, with the given creation mode
/// (which the umask and the folder's default ACL filter, as for any newly created file), and
/// puts its path into tempPath. Its hidden name carries the program's own mark and the process
/// id, so that one left behind by a killed save can be told from a save still under way.
UniqueFd CreateTemporary(const std::filesystem::path& folder, mode_t mode, std::string& tempPath);

/// Removes the temporary files that saves of processes no longer running left in folder (only
/// the program's own names, only directly in it); those of a running process stay. betweenEntries
/// (when given) runs after each entry looked at.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder, const std::function<void()>& betweenEntries);

} // namespace velmora
