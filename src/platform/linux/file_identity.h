#pragma once

#include <string>
#include <sys/stat.h>

namespace velmora {

/// Gives the new file to (open as toFd) everything that makes the old file from (open as fromFd,
/// described by fromInfo) the file it is besides its content: owner and group, every mode bit
/// (set-user-ID, set-group-ID and sticky included), access-control list and extended
/// attributes. False when any of it cannot be carried over, so that the caller writes the old
/// file in place instead.
bool CarryIdentity(const std::string& from, int fromFd, const struct stat& fromInfo, const std::string& to, int toFd);

} // namespace velmora
