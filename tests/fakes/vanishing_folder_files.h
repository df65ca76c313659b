/*
 * Wraps a real FolderFiles and passes every call to it unchanged, except ListEntries. After the
 * real listing has visited every entry, ListEntries removes each path in `vanishing` from the
 * disk. A run that lists a folder and then acts on what it saw therefore meets files already gone,
 * as if another process had deleted them between the two steps. The wrapper keeps only a reference
 * to the real object, which must outlive it.
 */
#pragma once

#include <filesystem>
#include <set>
#include <system_error>

#include "platform/folder_files.h"

namespace velmora {

/// Real folder files, except that the files named in `vanishing` are deleted by someone else
/// right after a listing has seen them, before the run gets to handle them.
class VanishingFolderFiles final : public FolderFiles
{
public:
    explicit VanishingFolderFiles(FolderFiles& real) : m_real(real) {}

    // Paths removed after every listing, of any folder. The test fills the set before the run; an
    // empty set makes this a plain pass-through.
    std::set<std::filesystem::path> vanishing;

    std::unique_ptr<FolderHold> HoldFolder(const std::filesystem::path& folder) override
    {
        return m_real.HoldFolder(folder);
    }

    bool ListEntries(const std::filesystem::path& folder,
                     const std::function<void(const FolderEntry&)>& visit) const override
    {
        // The visitor has already seen every entry when this returns, so the files disappear only
        // after they were listed. The real result is returned as it was.
        const bool listed = m_real.ListEntries(folder, visit);
        for (const std::filesystem::path& file : vanishing) {
            // The error_code overload of remove reports a failure instead of throwing. A path that
            // is already gone, for instance one removed by an earlier listing, is passed over
            // quietly.
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
        return listed;
    }

    bool MoveFile(const NativePath& from, const NativePath& to) override { return m_real.MoveFile(from, to); }
    bool DeleteFile(const NativePath& file) override { return m_real.DeleteFile(file); }
    std::optional<TrashedFile> TrashFile(const NativePath& file) override { return m_real.TrashFile(file); }
    std::optional<std::string_view> ReadFileInto(const std::filesystem::path& file, std::string& buffer) const override
    {
        return m_real.ReadFileInto(file, buffer);
    }
    bool WriteFile(const std::filesystem::path& file, std::string_view bytes) override
    {
        return m_real.WriteFile(file, bytes);
    }
    std::unique_ptr<FileReplacement> ReplaceInPieces(const std::filesystem::path& file) override
    {
        return m_real.ReplaceInPieces(file);
    }
    std::unique_ptr<FileReplacement> CreateInPieces(const std::filesystem::path& file) override
    {
        return m_real.CreateInPieces(file);
    }
    std::optional<FileStamp> SetFileTimes(const NativePath& file, const std::optional<LocalTime>& creation,
                                          const std::optional<LocalTime>& access,
                                          const std::optional<LocalTime>& modification) override
    {
        return m_real.SetFileTimes(file, creation, access, modification);
    }

private:
    FolderFiles& m_real;
};

} // namespace velmora
