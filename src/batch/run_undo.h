#pragma once

#include <filesystem>

#include "batch/journal_store.h"
#include "platform/file_system.h"

namespace velmora {

/// What an undo did: changes reverted, and changes left as they are.
struct UndoCounts
{
    int undone = 0;
    int left = 0;

    bool operator==(const UndoCounts&) const = default;
};

/// Reverts the changes of one run's journal (its folder), newest first. A change is reverted only
/// where the file is still the one the run left (size, modification time and identity) and the
/// name it goes back to is free; otherwise it is left and counted. Nothing is ever overwritten.
UndoCounts UndoRun(const std::filesystem::path& run, FileSystem& files);

/// Reverts the newest run of store not yet undone and marks it undone; nothing when there is no
/// such run.
std::optional<UndoCounts> UndoLastRun(JournalStore& store, FileSystem& files);

} // namespace velmora
