/*
 * Works out which file a change to a path reaches, and whether the effective user may change it.
 * The path is checked with lstat so that a link is seen as a link; a link is then canonicalised
 * and, under StayInFolder, kept only when it exists below the link's own canonical folder.
 */
#include "platform/linux/write_target.h"

#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace velmora {

namespace {

/// True when path lies below folder; both are canonical.
bool IsBelow(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    const std::string& folderText = folder.native();
    const std::string& pathText = path.native();
    // Root already ends in '/', so any longer path starting with it lies below it; any other
    // folder needs '/' right after its text, so /a/bc is not below /a.
    const bool rootFolder = folderText == "/";
    return pathText.size() > folderText.size() && pathText.starts_with(folderText) &&
           (rootFolder || pathText[folderText.size()] == '/');
}

} // namespace

std::optional<WriteTarget> ResolveWriteTarget(const std::filesystem::path& file, LinkRule rule)
{
    struct stat info
    {};
    if (::lstat(file.c_str(), &info) != 0) {
        return WriteTarget{file, std::nullopt};
    }
    if (!S_ISLNK(info.st_mode)) {
        return WriteTarget{file, info};
    }
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
    if (error) {
        return std::nullopt;
    }
    const bool exists = ::stat(resolved.c_str(), &info) == 0;
    if (rule == LinkRule::StayInFolder) {
        const std::filesystem::path folder =
            std::filesystem::canonical(file.parent_path().empty() ? "." : file.parent_path(), error);
        if (error || !exists || !IsBelow(resolved, folder)) {
            return std::nullopt;
        }
    }
    return WriteTarget{std::move(resolved), exists ? std::optional<struct stat>(info) : std::nullopt};
}

bool MayChange(int folder, const char* name, mode_t mode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::faccessat(folder, name, W_OK, AT_EACCESS) == 0;
}

} // namespace velmora
