#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "batch/path_rules.h"
#include "platform/folder_files.h"

namespace velmora {

/// Whether listed entries carry their folder or are bare names.
enum class ListedAs
{
    FullPaths,
    BareNames,
};

/// The files of one folder whose names match a wildcard pattern (no sub-folders, no recursion,
/// no sorting), in the order the system returns them; the temporary files of the program's saves
/// are never listed. The folder is held once and the names end to end in one block, so that a
/// listing of a million files costs little more than their names; a file's whole path is made
/// only when a call needs it.
class FolderListing
{
public:
    /// Lists the folder's matching files; pumpMessages (when given) runs after each entry looked
    /// at. A folder that cannot be read lists nothing; names of more than 4 GB in all (more than
    /// any folder of a real file system holds) throw std::length_error.
    FolderListing(const FolderFiles& folderFiles, NativePathView folder, NativePathView pattern,
                  const std::function<void()>& pumpMessages);

    /// The number of files listed.
    int Count() const { return static_cast<int>(m_ends.size()); }

    /// True when the folder held temporary files of the program's saves (which are not listed).
    bool HoldsTemporaries() const { return m_holdsTemporaries; }

    /// The folder with a separator at its end, as every whole path begins.
    const NativePath& Folder() const { return m_folder; }

    /// The name of the file at index (from 0).
    NativePathView Name(int index) const;

    /// The whole path of the file at index (the folder followed by the name) written into path,
    /// whose room is kept from one call to the next.
    void PathInto(int index, NativePath& path) const;

private:
    NativePath m_folder;
    NativePath m_names;                // every name, end to end
    std::vector<std::uint32_t> m_ends; // where each name ends in m_names
    bool m_holdsTemporaries = false;
};

/// The files of a listing as whole paths (the folder with a separator at its end followed by the
/// name) or bare names.
std::vector<NativePath> ListedEntries(const FolderListing& listing, ListedAs listedAs);

/// Moves a file to a new path when that path is a valid file path (IsValidFilePath); an existing
/// target is never replaced. A name ending in dots is stored without them. True when moved.
bool RenameFile(FolderFiles& folderFiles, const NativePath& oldPath, NativePathView newPath);

/// Gives a file the extension of newExtensionText (.tar.gz gives .gz); an extension of fewer
/// than two characters (a lone dot, or none) touches nothing. True when moved.
bool ChangeExtension(FolderFiles& folderFiles, const NativePath& path, NativePathView newExtensionText);

} // namespace velmora
