/*
 * Undoes a batch's changes on Linux: moves a file back without replacing what stands there, sets
 * its access and modification times back from a stamp, and returns a trashed file to its old path.
 */
#include "platform/undo_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/linux_folder_files.h"

namespace velmora {

namespace {

timespec TimeOf(std::int64_t nanoseconds)
{
    // Splits nanoseconds since the epoch into seconds and remainder: for example, 1'500'000'000
    // gives {1, 500'000'000}.
    return {static_cast<time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000)};
}

} // namespace

bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return MoveWithin({AT_FDCWD, from.c_str()}, {AT_FDCWD, to.c_str()});
}

bool RestoreFileTimes(const std::filesystem::path& file, const FileStamp& stamp)
{
    const timespec times[2] = {TimeOf(stamp.accessed), TimeOf(stamp.modified)};
    return ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
}

// The trash keeps what it knows of "files/NAME" in "info/NAME.trashinfo" beside it.
bool RestoreFromTrash(const std::filesystem::path& inTrash, const std::filesystem::path& original)
{
    if (!MoveWithoutReplacing(inTrash, original))
        return false;
    // For trash/files/a.txt this gives trash/info/a.txt.trashinfo, which is removed only after the
    // move succeeded, so a failed move keeps the entry.
    const std::filesystem::path info =
        inTrash.parent_path().parent_path() / "info" / (inTrash.filename().native() + ".trashinfo");
    ::unlink(info.c_str());
    return true;
}

} // namespace velmora
