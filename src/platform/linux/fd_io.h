#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform/linux/unique_fd.h"

namespace velmora {

/// open() through the active system calls, tried again when a signal interrupts it.
int OpenRetrying(const char* path, int flags, mode_t mode = 0);

/// Writes all bytes to fd at its current offset; false on the first error (a write that makes
/// no progress counts as a full disk).
bool WriteAll(int fd, std::string_view bytes);

/// fsync() through the active system calls, tried again when a signal interrupts it.
bool FsyncRetrying(int fd);

/// Reads from fd to its end into buffer, starting at its beginning; expectedSize (0 when not
/// known) sizes the buffer so that a regular file is read in one call, and a read that comes
/// back short at that size is taken as the end. The bytes read, or nothing on a read error.
std::optional<std::string_view> ReadToEnd(int fd, std::size_t expectedSize, std::string& buffer);

/// Opens an existing regular file for reading (and writing too with O_RDWR in extraFlags) without ever blocking on the
/// way: a FIFO, socket or device is never read, even when one takes the file's place between a look and the open.
/// Nothing is open when the path names anything but a regular file (a link is followed). openedInfo, when given,
/// receives the status of the file opened.
UniqueFd OpenRegularFile(const char* path, int extraFlags = 0, struct stat* openedInfo = nullptr);

/// Opens the file at path as OpenRegularFile does, where the caller has just looked at it (looked, from lstat or
/// stat) and takes that look instead of a second one: nothing is opened unless looked is a regular file, and nothing
/// stays open unless the file opened is that very file.
UniqueFd OpenLookedAtFile(const char* path, const struct stat& looked, int extraFlags = 0,
                          struct stat* openedInfo = nullptr);

} // namespace velmora
