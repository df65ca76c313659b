/*
 * Declares the Windows FolderFiles; its definitions refuse links for reads, rewrites and time
 * changes, and for moves into another folder.
 */
#pragma once

#include "platform/folder_files.h"

namespace velmora {

/// Folder listing, moves, deletion, quick rewrites and file times through the Windows API.
class Win32FolderFiles final : public FolderFiles
{
public:
    // Always gives nothing, as the Windows calls take whole paths.
    std::unique_ptr<FolderHold> HoldFolder(const std::filesystem::path& folder) override;
    bool ListEntries(const std::filesystem::path& folder,
                     const std::function<void(const FolderEntry&)>& visit) const override;
    // Fails when anything already has the target name, or when the target folder differs from the
    // source's and is a link.
    bool MoveFile(const NativePath& from, const NativePath& to) override;
    bool DeleteFile(const NativePath& file) override;
    // Only what DeleteFile would delete goes to the bin; gives the item's bin path and its stamp.
    std::optional<TrashedFile> TrashFile(const NativePath& file) override;
    std::optional<std::string_view> ReadFileInto(const std::filesystem::path& file, std::string& buffer) const override;
    bool WriteFile(const std::filesystem::path& file, std::string_view bytes) override;
    std::unique_ptr<FileReplacement> ReplaceInPieces(const std::filesystem::path& file) override;
    std::unique_ptr<FileReplacement> CreateInPieces(const std::filesystem::path& file) override;
    // Gives the stamp from before the change; nothing for an invalid time, a link, a read-only or
    // missing file, or a failed set.
    std::optional<FileStamp> SetFileTimes(const NativePath& file, const std::optional<LocalTime>& creation,
                                          const std::optional<LocalTime>& access,
                                          const std::optional<LocalTime>& modification) override;
};

} // namespace velmora
