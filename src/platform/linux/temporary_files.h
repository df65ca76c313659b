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

/// Creates a new file in folder that has no name yet, open for writing, with the given creation
/// mode (filtered as for CreateTemporary). It goes with its descriptor unless NameUnnamed names it
/// first, so a killed save leaves nothing behind. Invalid where the file system makes no such file.
UniqueFd CreateUnnamed(const std::filesystem::path& folder, mode_t mode);

/// Gives the unnamed file open at fd the name path; false when the name is taken (a file that
/// took it meanwhile is never replaced) or the file cannot be linked there.
bool NameUnnamed(int fd, const std::filesystem::path& path);

/// Removes the temporary files that saves of processes no longer running left in folder (only
/// the program's own names, only directly in it); those of a running process stay. betweenEntries
/// (when given) runs after each entry looked at.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder, const std::function<void()>& betweenEntries);

} // namespace velmora
