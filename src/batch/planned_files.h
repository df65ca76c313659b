#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "batch/path_rules.h"
#include "platform/file_system.h"
#include "platform/folder_files.h"

namespace velmora {

/// The folder as a plan has changed it so far, over the real one: names taken and freed, folders
/// made and new contents, with nothing on the disk touched.
class PlanOverlay
{
public:
    /// What the plan knows of one path.
    struct Entry
    {
        bool present = false;
        bool folder = false;
        /// The planned content, where the plan gave it one at once.
        std::optional<std::string> content;
    };

    /// What the plan changed at path; nothing where the disk still tells.
    const Entry* Find(const std::filesystem::path& path) const;
    /// Records what the plan does to path.
    void Set(const std::filesystem::path& path, Entry entry);

private:
    std::unordered_map<NativePath, Entry> m_entries;
};

/// Whole-file reads and folders through the plan: reads see planned contents, folders are made in
/// the plan only.
class PlannedFileSystem final : public FileSystem
{
public:
    /// real answers what the plan has not changed; both outlive this object.
    PlannedFileSystem(const FileSystem& real, PlanOverlay& overlay) : m_real(real), m_overlay(overlay) {}

    std::optional<std::string_view> ReadFileInto(const std::filesystem::path& file, std::string& buffer) const override;
    bool WriteFile(const std::filesystem::path& file, std::string_view bytes) override;
    bool Exists(const std::filesystem::path& path) const override;
    bool IsFolder(const std::filesystem::path& path) const override;
    bool IsPlainFolder(const std::filesystem::path& path) const override;
    bool EnsureFolder(const std::filesystem::path& path) override;
    void RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                                   const std::function<void()>& betweenEntries) override;

private:
    const FileSystem& m_real;
    PlanOverlay& m_overlay;
};

/// The batch's folder operations as a plan: each succeeds exactly where the real one would,
/// refusing what the write policy refuses, and changes only the plan.
class PlannedFolderFiles final : public FolderFiles
{
public:
    /// real lists and reads what the plan has not changed; all three outlive this object.
    PlannedFolderFiles(const FolderFiles& real, PlannedFileSystem& files, PlanOverlay& overlay)
        : m_real(real), m_files(files), m_overlay(overlay)
    {}

    std::unique_ptr<FolderHold> HoldFolder(const std::filesystem::path& folder) override;
    bool ListEntries(const std::filesystem::path& folder,
                     const std::function<void(const FolderEntry&)>& visit) const override;
    bool MoveFile(const NativePath& from, const NativePath& to) override;
    bool DeleteFile(const NativePath& file) override;
    std::optional<TrashedFile> TrashFile(const NativePath& file) override;
    std::optional<std::string_view> ReadFileInto(const std::filesystem::path& file, std::string& buffer) const override;
    bool WriteFile(const std::filesystem::path& file, std::string_view bytes) override;
    std::unique_ptr<FileReplacement> ReplaceInPieces(const std::filesystem::path& file) override;
    std::unique_ptr<FileReplacement> CreateInPieces(const std::filesystem::path& file) override;
    std::optional<FileStamp> SetFileTimes(const NativePath& file, const std::optional<LocalTime>& creation,
                                          const std::optional<LocalTime>& access,
                                          const std::optional<LocalTime>& modification) override;

private:
    /// True when the run could add names to the folder or take names from it.
    bool MayChangeFolder(const std::filesystem::path& folder) const;

    bool WouldWrite(const std::filesystem::path& file) const;

    const FolderFiles& m_real;
    PlannedFileSystem& m_files;
    PlanOverlay& m_overlay;
};

} // namespace velmora
