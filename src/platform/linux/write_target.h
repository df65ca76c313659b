#pragma once

#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace velmora {

/// How a change to a file treats a symbolic link standing at its path.
enum class LinkRule
{
    /// The link is followed wherever it leads: the program's own files may live elsewhere.
    FollowAnywhere,
    /// The link is followed only to a file inside the folder the path names it in (a batch
    /// folder): a change never reaches beyond it, and a dangling link is left alone.
    StayInFolder,
};

/// The file a change to a path acts on, with what stands there now (nothing when it is missing).
struct WriteTarget
{
    std::filesystem::path path;
    std::optional<struct stat> found;
};

/// The file a change to file acts on, following a link by rule; nothing when the rule refuses.
std::optional<WriteTarget> ResolveWriteTarget(const std::filesystem::path& file, LinkRule rule);

/// True when the effective user may change the file name (relative to folder, a descriptor or
/// AT_FDCWD) whose mode is given: it must have a write bit (a file without any is read-only, even
/// for root, as the read-only attribute is on Windows) and be writable for the effective user.
bool MayChange(int folder, const char* name, mode_t mode);

} // namespace velmora
