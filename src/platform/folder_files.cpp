/*
 * Gives FolderFiles its default ReplaceKeeping and StampOf. ReplaceKeeping wraps the replacement
 * ReplaceInPieces makes in one that passes appends and the stamp straight through. At Commit it
 * copies the present file to keptName before the inner Commit gives it the new content, and Kept
 * reports the copy only once that Commit succeeded.
 */
#include "platform/folder_files.h"

#include <system_error>
#include <utility>

namespace velmora {

namespace {

// Keeps a copy of the old content made at Commit, just before the new content takes its place,
// and removes it again when the rewrite fails.
class CopyKeepingReplacement final : public FileReplacement
{
public:
    CopyKeepingReplacement(std::unique_ptr<FileReplacement> inner, std::filesystem::path file,
                           std::filesystem::path keptName)
        : m_inner(std::move(inner)), m_file(std::move(file)), m_keptName(std::move(keptName))
    {}

    bool Append(std::string_view bytes) override { return m_inner->Append(bytes); }

    AppendedText AppendTextOf(const std::filesystem::path& source) override { return m_inner->AppendTextOf(source); }

    bool Commit() override
    {
        std::error_code error;
        // copy_file without options refuses a keptName that already exists, and a missing file has
        // nothing to copy; either way nothing is kept, yet the rewrite still goes on.
        const bool copied = std::filesystem::copy_file(m_file, m_keptName, error) && !error;
        if (!m_inner->Commit()) {
            // Only a copy made here is removed, never a file that already held keptName.
            if (copied)
                std::filesystem::remove(m_keptName, error);
            return false;
        }
        m_kept = copied ? KeptContent::Copied : KeptContent::NotKept;
        return true;
    }

    KeptContent Kept() const override { return m_kept; }

    std::optional<FileStamp> CommittedStamp() const override { return m_inner->CommittedStamp(); }

private:
    std::unique_ptr<FileReplacement> m_inner;
    std::filesystem::path m_file;
    std::filesystem::path m_keptName;
    KeptContent m_kept = KeptContent::NotKept;
};

} // namespace

std::unique_ptr<FileReplacement> FolderFiles::ReplaceKeeping(const std::filesystem::path& file,
                                                             const std::filesystem::path& keptName)
{
    std::unique_ptr<FileReplacement> inner = ReplaceInPieces(file);
    if (!inner)
        return nullptr;
    try {
        return std::make_unique<CopyKeepingReplacement>(std::move(inner), file, keptName);
    } catch (...) { // std::bad_alloc
        return nullptr;
    }
}

std::optional<FileStamp> FolderFiles::StampOf(const NativePath& file) const
{
    return StampOfFile(file);
}

} // namespace velmora
