#include "platform/write_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        return S_ISREG(target->found->st_mode) && MayChange(AT_FDCWD, target->path.c_str(), target->found->st_mode);
    } catch (...) {
        return false;
    }
}

bool BatchWouldRemove(const std::filesystem::path& file)
{
    struct stat info
    {};
    if (::lstat(file.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    return S_ISLNK(info.st_mode) || MayChange(AT_FDCWD, file.c_str(), info.st_mode);
}

bool BatchWouldSetTimes(const std::filesystem::path& file)
{
    try {
        struct stat info
        {};
        if (::lstat(file.c_str(), &info) != 0)
            return false;
        if (S_ISLNK(info.st_mode)) {
            const std::optional<WriteTarget> target = ResolveWriteTarget(file, LinkRule::StayInFolder);
            if (!target || !target->found)
                return false;
            info = *target->found;
        }
        const bool owner = info.st_uid == ::geteuid();
        return (owner || ::geteuid() == 0) && (info.st_mode & (owner ? S_IWUSR : S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    } catch (...) {
        return false;
    }
}

} // namespace velmora
