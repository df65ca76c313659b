#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/file_replacement.h"
#include "platform/linux/write_target.h"

namespace velmora {

/// Starts replacing the whole content of a file, creating it when missing; nothing when the
/// file may not be changed: a link the rule refuses, anything but a regular file, a file
/// without any write bit or one the effective user may not write, or a folder where no new file
/// can be made for a missing one. A new file for a missing one never replaces a file that took
/// the name meanwhile, where the file system can tell. An existing file stays the same file: the
/// new content goes to a new file beside it that takes its owner, mode bits, access-control list
/// and extended attributes and then its name; where that cannot keep them (more hard links than
/// one, another owner, a folder without room for a new file, a group the user may not give) the
/// file itself is rewritten, its old content held in memory and put back when the write fails.
/// Without flushToDisk a new file beside the old one leaves its bytes in the disk cache, as a
/// batch writes thousands of files. With a keptName, Commit keeps the old content there first, as
/// FolderFiles::ReplaceKeeping describes: the old file itself where a new file takes its name (a
/// hard link, or a copy on another volume), a copy of the content held where it is rewritten in
/// place.
std::unique_ptr<FileReplacement> StartFileReplacement(const std::filesystem::path& file, LinkRule links,
                                                      bool flushToDisk,
                                                      const std::filesystem::path& keptName = std::filesystem::path());

/// Starts writing a new file where nothing has the name, as StartFileReplacement does for a
/// missing file but without looking at the name first: the new file takes it only if nothing took
/// it meanwhile, where the file system can tell, so that Commit never replaces a file or a link.
std::unique_ptr<FileReplacement> StartFileCreation(const std::filesystem::path& file, LinkRule links, bool flushToDisk);

/// Replaces the whole content of a file at once, as StartFileReplacement does; true when the
/// new content is in place, false when the old one stays.
bool ReplaceFileContent(const std::filesystem::path& file, std::string_view bytes, LinkRule links, bool flushToDisk);

} // namespace velmora
