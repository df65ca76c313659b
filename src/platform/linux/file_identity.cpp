#include "platform/linux/file_identity.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

bool CarryIdentity(const std::string& from, int fromFd, const struct stat& fromInfo, const std::string& to, int toFd)
{
    struct stat toInfo
    {};
    if (::fstat(toFd, &toInfo) != 0) {
        return false;
    }
    // The owner first: a change of owner clears the set-ID bits, which the mode then restores.
    // Only root may give a file away, and a user only to a group of their own.
    if ((toInfo.st_uid != fromInfo.st_uid || toInfo.st_gid != fromInfo.st_gid) &&
        ::fchown(toFd, fromInfo.st_uid, fromInfo.st_gid) != 0) {
        return false;
    }
    // The libraries the GNU tools use: the access-control list (or the permission bits where
    // there is none) and every extended attribute the user may copy.
    if (::perm_copy_fd(from.c_str(), fromFd, to.c_str(), toFd, nullptr) != 0 ||
        ::attr_copy_fd(from.c_str(), fromFd, to.c_str(), toFd, nullptr, nullptr) != 0) {
        return false;
    }
    // The set-ID and sticky bits, which the list does not hold; the system silently drops a
    // set-group-ID bit the user may not set, which the check below catches.
    if (::fchmod(toFd, fromInfo.st_mode & 07777) != 0 || ::fstat(toFd, &toInfo) != 0) {
        return false;
    }
    return (toInfo.st_mode & 07777) == (fromInfo.st_mode & 07777);
}

} // namespace velmora
