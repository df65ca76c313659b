#include "platform/linux/freedesktop_trash.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/fd_io.h"
#include "platform/linux/home_folder.h"
#include "platform/linux/linux_folder_files.h"
#include "platform/linux/unique_fd.h"

namespace velmora {

namespace {

constexpr int kMostNameTries = 10000;

std::optional<dev_t> DeviceOf(const std::filesystem::path& path)
{
    struct stat info
    {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_dev;
}

// Trash folders are the user's alone: what goes into them may come from private folders.
bool MakePrivateFolder(const std::filesystem::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info
    {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

std::filesystem::path HomeTrash()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
        return std::filesystem::path(dataHome) / "Trash";
    const std::string home = HomeFolder();
    return home.empty() ? std::filesystem::path() : std::filesystem::path(home) / ".local" / "share" / "Trash";
}

// The highest folder above the file that is still on its volume.
std::filesystem::path VolumeTop(const std::filesystem::path& folder, dev_t device)
{
    std::filesystem::path top = folder;
    while (top.has_relative_path() && DeviceOf(top.parent_path()) == device)
        top = top.parent_path();
    return top;
}

// A shared ".Trash" of the volume is used only when it is a real folder with the sticky bit,
// so that no other user can take the files out; otherwise the user's own ".Trash-UID".
std::optional<TrashFolder> VolumeTrash(const std::filesystem::path& top)
{
    const std::string uid = std::to_string(::geteuid());
    struct stat shared
    {};
    if (::lstat((top / ".Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX) &&
        MakePrivateFolder(top / ".Trash" / uid))
        return TrashFolder{top / ".Trash" / uid, top};
    if (MakePrivateFolder(top / (".Trash-" + uid)))
        return TrashFolder{top / (".Trash-" + uid), top};
    return std::nullopt;
}

// The home trash, when it is on the device.
std::optional<TrashFolder> HomeTrashOn(dev_t device)
{
    const std::filesystem::path home = HomeTrash();
    if (home.empty())
        return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(home.parent_path(), error);
    if (error || !MakePrivateFolder(home) || !MakePrivateFolder(home / "files") || !MakePrivateFolder(home / "info") ||
        DeviceOf(home) != device)
        return std::nullopt;
    return TrashFolder{home, {}};
}

std::optional<TrashFolder> TrashFor(const std::filesystem::path& file, dev_t device)
{
    if (std::optional<TrashFolder> home = HomeTrashOn(device))
        return home;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(file, error).parent_path();
    if (error)
        return std::nullopt;
    std::optional<TrashFolder> trash = VolumeTrash(VolumeTop(folder, device));
    if (trash && MakePrivateFolder(trash->path / "files") && MakePrivateFolder(trash->path / "info"))
        return trash;
    return std::nullopt;
}

std::string PercentEncoded(const std::string& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            std::string_view("-_.~/").find(c) != std::string_view::npos)
            encoded.push_back(c);
        else
            encoded.append(1, '%').append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
    }
    return encoded;
}

std::string InfoText(const std::filesystem::path& file, const TrashFolder& trash)
{
    std::error_code error;
    std::filesystem::path original = std::filesystem::absolute(file, error).lexically_normal();
    if (!trash.top.empty())
        original = original.lexically_relative(trash.top);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char date[32] = {};
    ::localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + PercentEncoded(original.native()) + "\nDeletionDate=" + date + "\n";
}

// The info file is made first, with a name no other info file has: it reserves the name. The
// file then goes in under that name, never over a file already there (one left without its info
// file); a name taken that way is given up for the next.
std::optional<std::filesystem::path> MoveIntoTrash(FolderRelativeName located, const TrashFolder& trash,
                                                   const std::string& name, const std::string& info)
{
    for (int attempt = 1; attempt <= kMostNameTries; ++attempt) {
        const std::string candidate = attempt == 1 ? name : name + "." + std::to_string(attempt);
        const std::filesystem::path infoFile = trash.path / "info" / (candidate + ".trashinfo");
        UniqueFd fd(::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!fd.Valid()) {
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        const std::filesystem::path inTrash = trash.path / "files" / candidate;
        if (WriteAll(fd.Get(), info) && fd.Close() && MoveWithin(located, {AT_FDCWD, inTrash.c_str()}))
            return inTrash;
        const bool nameTaken = errno == EEXIST;
        ::unlink(infoFile.c_str());
        if (!nameTaken)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> FreedesktopTrash::MoveIn(FolderRelativeName located,
                                                              const std::filesystem::path& file, dev_t device)
{
    try {
        const std::filesystem::path folder = file.parent_path();
        const bool remembered = m_found && m_found->device == device && m_found->folder == folder;
        if (remembered) {
            if (std::optional<std::filesystem::path> inTrash =
                    MoveIntoTrash(located, m_found->trash, file.filename().native(), InfoText(file, m_found->trash)))
                return inTrash;
        }
        // Not looked for yet, or gone since (emptied by hand, say): looked for again.
        m_found.reset();
        std::optional<TrashFolder> trash = TrashFor(file, device);
        if (!trash)
            return std::nullopt;
        m_found = Found{device, folder, std::move(*trash)};
        return MoveIntoTrash(located, m_found->trash, file.filename().native(), InfoText(file, m_found->trash));
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace velmora
