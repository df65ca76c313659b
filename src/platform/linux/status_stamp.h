#pragma once

#include <sys/stat.h>

#include "platform/file_stamp.h"

namespace velmora {

/// The stamp of the file a status (from stat or fstat) describes.
FileStamp StampOfStatus(const struct stat& info);

} // namespace velmora
