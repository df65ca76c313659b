#include "platform/linux/file_identity.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/linux/shared_library.h"

namespace velmora {

namespace {

/// The copies of the libraries the GNU tools use, loaded when a file first has attributes to
/// carry: most files have none, and the command line starts without them.
struct AttributeCopies
{
    decltype(&perm_copy_fd) accessList;
    decltype(&attr_copy_fd) attributes;
};

std::optional<AttributeCopies> LoadAttributeCopies()
{
    static const SharedLibrary acl("libacl.so.1");
    static const SharedLibrary attr("libattr.so.1");
    const AttributeCopies copies{acl.Find<decltype(perm_copy_fd)>("perm_copy_fd"),
                                 attr.Find<decltype(attr_copy_fd)>("attr_copy_fd")};
    return copies.accessList && copies.attributes ? std::optional<AttributeCopies>(copies) : std::nullopt;
}

/// Loaded by the first call from any thread; nullptr when they cannot be loaded.
const AttributeCopies* Copies()
{
    static const std::optional<AttributeCopies> copies = LoadAttributeCopies();
    return copies ? &*copies : nullptr;
}

/// True when the file open as fd holds no extended attribute, and so no access-control list
/// either (one call, where copying them asks several even when there are none), or where its
/// file system keeps none.
bool HoldsNoAttributes(int fd)
{
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    return size == 0 || (size < 0 && errno == ENOTSUP);
}

/// Takes away the access-control list a new file may have inherited from its folder's default
/// one, so that its mode bits alone say who may use it.
bool DropInheritedAccessList(int fd)
{
    return ::fremovexattr(fd, "system.posix_acl_access") == 0 || errno == ENODATA || errno == ENOTSUP;
}

} // namespace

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
    // there is none) and every extended attribute the user may copy. A file without any has only
    // its mode bits to give, below; one whose attributes cannot be carried is not replaced.
    if (HoldsNoAttributes(fromFd)) {
        if (!DropInheritedAccessList(toFd)) {
            return false;
        }
    } else if (const AttributeCopies* copies = Copies();
               copies == nullptr || copies->accessList(from.c_str(), fromFd, to.c_str(), toFd, nullptr) != 0 ||
               copies->attributes(from.c_str(), fromFd, to.c_str(), toFd, nullptr, nullptr) != 0) {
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
