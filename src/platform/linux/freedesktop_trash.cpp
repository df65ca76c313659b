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

std::optional<TrashFolder> TrashFor(const std::string& file, dev_t device)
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

// The file's path as its info file gives it: absolute for the home trash, relative to the volume's
// top for a volume's own.
std::filesystem::path OriginalPath(const std::filesystem::path& file, const TrashFolder& trash)
{
    std::error_code error;
    std::filesystem::path original = std::filesystem::absolute(file, error).lexically_normal();
    return trash.top.empty() ? original : original.lexically_relative(trash.top);
}

std::string EncodedFolderOf(const std::filesystem::path& original)
{
    std::string folder = PercentEncoded(original.parent_path().native());
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder;
}

UniqueFd OpenTrashPart(const std::filesystem::path& folder)
{
    return UniqueFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The info file is made first, with a name no other info file has: it reserves the name. The
// file then goes in under that name, never over a file already there (one left without its info
// file); a name taken that way is given up for the next.
std::optional<std::filesystem::path> MoveIntoTrash(FolderRelativeName located, int filesFolder, int infoFolder,
                                                   const std::filesystem::path& trash, const std::string& name,
                                                   const std::string& info)
{
    for (int attempt = 1; attempt <= kMostNameTries; ++attempt) {
        const std::string candidate = attempt == 1 ? name : name + "." + std::to_string(attempt);
        const std::string infoName = candidate + ".trashinfo";
        UniqueFd fd(::openat(infoFolder, infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!fd.Valid()) {
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        if (WriteAll(fd.Get(), info) && fd.Close() && MoveWithin(located, {filesFolder, candidate.c_str()}))
            return trash / "files" / candidate;
        const bool nameTaken = errno == EEXIST;
        ::unlinkat(infoFolder, infoName.c_str(), 0);
        if (!nameTaken)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

const std::string& FreedesktopTrash::DeletionDate()
{
    const std::time_t now = std::time(nullptr);
    if (now != m_dateSecond) {
        std::tm local{};
        char date[32] = {};
        ::localtime_r(&now, &local);
        std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
        m_date = date;
        m_dateSecond = now;
    }
    return m_date;
}

std::optional<std::filesystem::path> FreedesktopTrash::MoveIn(FolderRelativeName located, const std::string& file,
                                                              dev_t device)
{
    try {
        const std::string_view whole = file;
        const std::size_t separator = whole.rfind('/');
        const std::string_view folder =
            separator == std::string_view::npos ? std::string_view() : whole.substr(0, separator);
        const std::string name(separator == std::string_view::npos ? whole : whole.substr(separator + 1));
        const auto moveIn = [&](const Found& found) {
            const std::string info = "[Trash Info]\nPath=" + found.encodedFolder + PercentEncoded(name) +
                                     "\nDeletionDate=" + DeletionDate() + "\n";
            return MoveIntoTrash(located, found.files.Get(), found.info.Get(), found.trash.path, name, info);
        };
        if (m_found && m_found->device == device && m_found->folder == folder) {
            if (std::optional<std::filesystem::path> inTrash = moveIn(*m_found))
                return inTrash;
        }
        // Not looked for yet, or gone since (emptied by hand, say): looked for again.
        m_found.reset();
        std::optional<TrashFolder> trash = TrashFor(file, device);
        if (!trash)
            return std::nullopt;
        UniqueFd files = OpenTrashPart(trash->path / "files");
        UniqueFd info = OpenTrashPart(trash->path / "info");
        if (!files.Valid() || !info.Valid())
            return std::nullopt;
        std::string encodedFolder = EncodedFolderOf(OriginalPath(file, *trash));
        m_found = Found{device,           std::string(folder), std::move(*trash),
                        std::move(files), std::move(info),     std::move(encodedFolder)};
        return moveIn(*m_found);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace velmora
