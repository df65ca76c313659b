#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "batch/path_rules.h"
#include "platform/file_stamp.h"

namespace velmora {

/// What a change of a batch run did to one file.
enum class ChangeKind
{
    Renamed,      // renamed or moved
    Created,      // made where nothing was
    Rewritten,    // given a new content
    TimesChanged, // given new times
    Deleted,      // taken away
    FolderMade,   // a folder made where nothing was
};

/// One change of a run, with what it takes to revert it.
struct JournalChange
{
    ChangeKind kind = ChangeKind::Created;
    /// The file the change acted on; a renamed file's old path.
    NativePath path;
    /// Renamed: the new path. Rewritten: the journal's name of the previous content (empty when it
    /// could not be kept). Deleted: where the file went (empty when it is gone for good).
    NativePath other;
    /// The file before the change, where its times must come back (times changed, rewritten).
    std::optional<FileStamp> before;
    /// The file as the change left it (at its new path when renamed), so that a later change by
    /// someone else can be told.
    std::optional<FileStamp> after;

    bool operator==(const JournalChange&) const = default;
};

/// The change as one line of the journal, ending in a line feed, written into line (emptied
/// first), whose room is kept from one change to the next.
void WriteJournalLine(const JournalChange& change, std::string& line);

/// The change a line of WriteJournalLine describes (without its line feed); nothing for a line
/// that is cut short or damaged.
std::optional<JournalChange> ParseJournalLine(std::string_view line);

/// A place in a run's journal for the previous content of a file about to be rewritten.
struct KeptPlace
{
    /// The journal's name of the content, as a change records it.
    NativePath name;
    /// Where the rewrite puts the content.
    std::filesystem::path path;
    /// The size of the content, as the journal counts it.
    std::uint64_t size = 0;
};

/// Where a run reports each change it makes, as it makes it.
class JournalSink
{
public:
    virtual ~JournalSink() = default;
    /// Records a change that has been made.
    virtual void Record(const JournalChange& change) = 0;
    /// True when the changes are kept for undo, so that the stamps and previous contents undo
    /// needs are wanted; a plan only tells what happens.
    virtual bool KeepsForUndo() const = 0;
    /// A place for the previous content, size bytes, of a file about to be rewritten; nothing when
    /// the journal keeps no more (none is written, or it would pass its bound).
    virtual std::optional<KeptPlace> PlaceForPreviousContent(std::uint64_t size) = 0;
    /// Gives back a place the rewrite left empty (it failed, or could not keep the content).
    virtual void GiveBack(const KeptPlace& place) = 0;
};

} // namespace velmora
