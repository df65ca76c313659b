#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/file_stamp.h"

namespace velmora {

/// What became of a file whose text was to be appended.
enum class AppendedText
{
    /// Its text is part of the new content.
    Appended,
    /// It could not be opened or read: a link the replacement's rule refuses, anything but a
    /// regular file, a read error. Nothing of it was appended.
    Unreadable,
    /// The new content could not be written; Commit fails too.
    WriteFailed,
};

/// How a rewrite kept the content the file had before (FolderFiles::ReplaceKeeping).
enum class KeptContent
{
    /// Nothing is kept: the file was new, the rewrite failed, or keeping it failed.
    NotKept,
    /// The old file itself is kept under a second name: no byte was copied.
    Linked,
    /// A copy of the old content is kept.
    Copied,
};

/// A new content for a file, written piece by piece into a new file beside it that takes the
/// file's name only when Commit succeeds; until then, and whenever a step fails, the file keeps
/// its old content. Dropped without a successful Commit, the new file is removed.
class FileReplacement
{
public:
    virtual ~FileReplacement() = default;

    /// Appends bytes to the new content; false when they could not all be written, after which
    /// Commit fails too.
    virtual bool Append(std::string_view bytes) = 0;

    /// Appends the text of source: its bytes up to the first zero byte, all of them when it holds
    /// none. Copied by the system where it can, so that large files never pass through the
    /// program. Links are followed by the same rule as for the file being replaced.
    virtual AppendedText AppendTextOf(const std::filesystem::path& source) = 0;

    /// Gives the file the new content; false when that fails, the old content staying.
    virtual bool Commit() = 0;

    /// How Commit kept the previous content where the replacement was started to keep it;
    /// NotKept for any other replacement and before Commit succeeded.
    virtual KeptContent Kept() const { return KeptContent::NotKept; }
    /// The stamp of the file as Commit left it, read from the new content's own file rather than
    /// by its name; nothing before a successful Commit or where the replacement does not read it.
    virtual std::optional<FileStamp> CommittedStamp() const { return std::nullopt; }
};

} // namespace velmora
