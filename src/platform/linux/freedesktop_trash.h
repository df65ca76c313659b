#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

#include "platform/linux/held_folder.h"
#include "platform/linux/unique_fd.h"

namespace velmora {

/// A trash folder and what the paths its info files give are relative to.
struct TrashFolder
{
    std::filesystem::path path;
    /// Nothing for the home trash (absolute paths); the volume's top for a volume's own trash.
    std::filesystem::path top;
};

/// The user's trash as the freedesktop trash rules lay it out: the home trash for a file on its
/// volume, the volume's own trash otherwise. The trash of a folder's files is looked for once,
/// when the first of them is moved in, rather than once a file, and looked for again only when a
/// move into it fails.
class FreedesktopTrash
{
public:
    /// Moves the file named by located (whose whole path is file, on volume device) into the
    /// trash. Its path in the trash, or nothing when no trash takes it.
    std::optional<std::filesystem::path> MoveIn(FolderRelativeName located, const std::string& file, dev_t device);

private:
    /// The trash of one folder's files, held open, with what every info file of them repeats.
    struct Found
    {
        dev_t device;
        std::string folder;
        TrashFolder trash;
        UniqueFd files;
        UniqueFd info;
        /// The folder as the info files give it, encoded, ending in a separator where it has one.
        std::string encodedFolder;
    };

    /// The deletion date of the info files, made again only when the second changes.
    const std::string& DeletionDate();

    std::optional<Found> m_found;
    std::time_t m_dateSecond = -1;
    std::string m_date;
};

} // namespace velmora
