#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch_engine.h"
#include "batch/run_journal.h"
#include "platform/file_system.h"
#include "platform/folder_files.h"
#include "platform/program_console.h"

namespace velmora {

/// What the command line works with: the file operations and the journal's folder (empty where
/// the user has no state folder).
struct CommandTools
{
    FileSystem& files;
    FolderFiles& folderFiles;
    std::filesystem::path journalFolder;
};

/// True when the words after the program's name ask for the command line rather than the window:
/// a command or a request for help, not an option of the window's own.
bool IsCommandLine(const std::vector<std::string>& words);

/// Carries out "batch", "undo" or "--help" (the words after the program's name), printing one
/// line per change to the console's output and a one-line reason for unusable words to its error. The exit status: 0
/// when done, 1 when an undo left some changes, 2 for unusable words.
int RunCommandLine(const std::vector<std::string>& words, CommandTools& tools, ConsoleOutput& console);

/// A path as a change shows it: relative to folder where it lies inside it, whole otherwise (UTF-8).
std::string ShownPath(const NativePath& path, const std::filesystem::path& folder);

/// The folder a run's changes are shown relative to: the run's folder, the document's in split mode.
std::filesystem::path ShownFolder(const BatchInputs& inputs);

/// The line a change is printed as: "renamed a.txt -> 1.txt", "rewritten b.txt", …; paths are
/// given relative to folder where they lie inside it.
std::string ChangeLine(const JournalChange& change, const std::filesystem::path& folder);

} // namespace velmora
