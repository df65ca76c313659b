/*
 * Scans one folder once, skipping sub-folders and the program's temporary files (noting that any
 * were seen) and keeping names the wildcard matches. Kept names are packed end to end in one
 * string, with each name's end offset in a vector. Name and PathInto rebuild a name or whole path
 * from those offsets on demand, and ListedEntries turns a listing into a vector of either.
 * RenameFile and ChangeExtension check the new path before moving a file.
 */
#include "batch/folder_listing.h"

#include <limits>
#include <stdexcept>

#include "batch/wildcard.h"
#include "platform/file_system.h"

namespace velmora {

FolderListing::FolderListing(const FolderFiles& folderFiles, NativePathView folder, NativePathView pattern,
                             const std::function<void()>& pumpMessages)
    : m_folder(WithTrailingSeparator(folder))
{
    const WildcardPattern wildcard(pattern);
    folderFiles.ListEntries(m_folder, [&](const FolderEntry& entry) {
        if (pumpMessages)
            pumpMessages();
        if (entry.isFolder)
            return;
        if (IsTemporaryFileName(entry.name)) {
            m_holdsTemporaries = true;
            return;
        }
        if (!wildcard.Matches(entry.name))
            return;
        // Ends are stored as 32-bit offsets, so the check comes before appending, while no stored
        // end can wrap.
        if (m_names.size() + entry.name.size() > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("folder listing");
        m_names += entry.name;
        m_ends.push_back(static_cast<std::uint32_t>(m_names.size()));
    });
}

NativePathView FolderListing::Name(int index) const
{
    const auto at = static_cast<std::size_t>(index);
    // A name runs from the previous end to its own: ends {3, 7} make name 1 the bytes 3 to 7, four
    // long.
    const std::size_t start = at == 0 ? 0 : m_ends[at - 1];
    return NativePathView(m_names).substr(start, m_ends[at] - start);
}

void FolderListing::PathInto(int index, NativePath& path) const
{
    // assign keeps path's room, so a loop reusing one path seldom allocates.
    path.assign(m_folder);
    path += Name(index);
}

std::vector<NativePath> ListedEntries(const FolderListing& listing, ListedAs listedAs)
{
    std::vector<NativePath> list;
    list.reserve(static_cast<std::size_t>(listing.Count()));
    for (int k = 0; k < listing.Count(); ++k) {
        NativePath entry;
        if (listedAs == ListedAs::FullPaths)
            listing.PathInto(k, entry);
        else
            entry = listing.Name(k);
        list.push_back(std::move(entry));
    }
    return list;
}

bool RenameFile(FolderFiles& folderFiles, const NativePath& oldPath, NativePathView newPath)
{
    if (!IsValidFilePath(newPath))
        return false;
    const NativePath stored = StoredPath(newPath);
    // A stored path with an empty file name is refused before any move is tried.
    return !FileNameOfPath(stored, true).empty() && folderFiles.MoveFile(oldPath, stored);
}

bool ChangeExtension(FolderFiles& folderFiles, const NativePath& path, NativePathView newExtensionText)
{
    const NativePath extension = ExtensionOfPath(newExtensionText);
    if (extension.size() < 2)
        return false;
    return RenameFile(folderFiles, path, PathWithExtension(path, extension));
}

} // namespace velmora
