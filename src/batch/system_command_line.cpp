/*
 * Builds this system's file services and the journal folder, then passes the words to
 * RunCommandLine. RunGivenCommandLine first checks that the words form a command, and opens the
 * console output only then.
 */
#include "batch/system_command_line.h"

#include <memory>

#include "batch/batch_command.h"
#include "platform/folders.h"
#include "platform/system_services.h"

namespace velmora {

int RunSystemCommandLine(const std::vector<std::string>& words, ConsoleOutput& console)
{
    const std::unique_ptr<FileSystem> files = CreateSystemFileSystem();
    const std::unique_ptr<FolderFiles> folderFiles = CreateSystemFolderFiles();
    const std::filesystem::path stateFolder = StateFolder();
    // An empty state folder stays empty rather than becoming a bare relative journal path.
    CommandTools tools{*files, *folderFiles, stateFolder.empty() ? stateFolder : stateFolder / "journal"};
    return RunCommandLine(words, tools, console);
}

std::optional<int> RunGivenCommandLine(int argc, char** argv, ConsoleUser user)
{
    const std::vector<std::string> words = ProgramWords(argc, argv);
    if (!IsCommandLine(words))
        return std::nullopt;
    const std::unique_ptr<ConsoleOutput> console = OpenConsoleOutput(user);
    return RunSystemCommandLine(words, *console);
}

} // namespace velmora
