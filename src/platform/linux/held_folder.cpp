#include "platform/linux/held_folder.h"

#include <cerrno>
#include <fcntl.h>

#include "platform/linux/linux_folder_files.h"

namespace velmora {

namespace {

/// A folder's path without its trailing separators ("/" stays), as the paths of the files in
/// it begin.
std::string_view WithoutTrailingSeparators(std::string_view folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    return folder;
}

constexpr std::size_t kMostSubFoldersHeld = 64;

} // namespace

UniqueFd OpenSubFolder(int folder, std::string_view relative)
{
    UniqueFd current;
    int at = folder;
    while (at >= 0 && !relative.empty()) {
        const std::size_t separator = relative.find('/');
        const std::string component(relative.substr(0, separator));
        relative.remove_prefix(separator == std::string_view::npos ? relative.size() : separator + 1);
        if (component.empty()) {
            continue;
        }
        if (component == "." || component == "..") {
            return UniqueFd();
        }
        current = UniqueFd(::openat(at, component.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        at = current.Get();
    }
    return current;
}

HeldFolder::HeldFolder(std::string_view folder, const HeldFolder*& slot)
    : m_path(WithoutTrailingSeparators(folder)), m_slot(slot)
{
    if (!m_path.empty())
        m_folder = UniqueFd(::open(m_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    m_slot = this;
}

HeldFolder::~HeldFolder()
{
    if (m_slot == this)
        m_slot = nullptr;
}

FolderRelativeName HeldFolder::Locate(const HeldFolder* held, const std::string& file)
{
    const std::string_view path = file;
    const std::size_t separator = path.rfind('/');
    const bool directlyInHeld = held != nullptr && held->m_folder.Valid() && separator != std::string_view::npos &&
                                separator + 1 < path.size() &&
                                WithoutTrailingSeparators(path.substr(0, separator + 1)) == held->m_path;
    if (!directlyInHeld)
        return {AT_FDCWD, file.c_str()};
    return {held->m_folder.Get(), file.c_str() + separator + 1};
}

// A sub-folder removed since it was opened takes no file: it is opened again, as the folder now
// there. One that has moved elsewhere still takes it there, inside the folder. Only so many stay
// open, so that sorting into thousands of sub-folders never runs out of descriptors.
bool HeldFolder::MoveIntoSubFolder(FolderRelativeName file, std::string_view relative, const char* name) const
{
    for (int attempt = 1; attempt <= 2; ++attempt) {
        auto subFolder = m_subFolders.find(relative);
        if (subFolder == m_subFolders.end()) {
            UniqueFd opened = OpenSubFolder(m_folder.Get(), relative);
            if (!opened.Valid())
                return false;
            if (m_subFolders.size() >= kMostSubFoldersHeld)
                m_subFolders.clear();
            subFolder = m_subFolders.emplace(std::string(relative), std::move(opened)).first;
        }
        if (MoveWithin(file, {subFolder->second.Get(), name}))
            return true;
        if (errno != ENOENT)
            return false;
        m_subFolders.erase(subFolder);
    }
    return false;
}

} // namespace velmora
