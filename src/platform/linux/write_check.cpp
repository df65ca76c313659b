/*
 * Answers, before a batch runs, whether it could write a file, remove it, add or remove entries in
 * a folder, or set a file's times. Any exception thrown while asking counts as no.
 */
#include "platform/write_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/linux_folder_files.h"
#include "platform/linux/write_target.h"

namespace velmora {

// The same questions the batch's own calls ask before they act.
bool BatchWouldWrite(const std::filesystem::path& file)
{
    try {
        const std::optional<WriteTarget> target = ResolveWriteTarget(file, LinkRule::StayInFolder);
        if (!target)
            return false;
        if (!target->found)
            return ::access(target->path.parent_path().c_str(), W_OK | X_OK) == 0;
        // An existing target must be a regular file that MayChange allows, so a folder or device
        // is never reported writable.
        return S_ISREG(target->found->st_mode) && MayChange(AT_FDCWD, target->path.c_str(), target->found->st_mode);
    } catch (...) {
        return false;
    }
}

bool BatchWouldRemove(const std::filesystem::path& file)
{
    return MayRemove({AT_FDCWD, file.c_str()});
}

bool BatchWouldChangeFolder(const std::filesystem::path& folder)
{
    return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool BatchWouldSetTimes(const std::filesystem::path& file)
{
    try {
        struct stat info
        {};
        if (::lstat(file.c_str(), &info) != 0)
            return false;
        if (S_ISLNK(info.st_mode)) {
            // A link is judged by the file it leads to, and only when that file exists inside the
            // link's own folder.
            const std::optional<WriteTarget> target = ResolveWriteTarget(file, LinkRule::StayInFolder);
            if (!target || !target->found)
                return false;
            info = *target->found;
        }
        return MaySetGivenTimes(info);
    } catch (...) {
        return false;
    }
}

} // namespace velmora
