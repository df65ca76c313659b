// The command line as a console program of its own, for systems whose windowed programs have no
// console: a console waits for this one, shows its lines and gets its exit status.
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_command.h"
#include "batch/path_rules.h"
#include "batch/system_command_line.h"
#include "platform/program_console.h"
#include "platform/program_folders.h"
#include "platform/system_services.h"

namespace {

// Without a command the window is wanted: the windowed program beside this one shows it.
bool StartWindow(const std::vector<std::string>& words)
{
    std::vector<velmora::NativeText> arguments{(velmora::RunningProgramFolder() / "velmora.exe").native()};
    for (const std::string& word : words)
        arguments.push_back(velmora::NativePathFromUtf8(word));
    return velmora::CreateSystemProcessStarter()->StartArguments(arguments, velmora::WindowShow::Normal);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> words = velmora::ProgramWords(argc, argv);
    if (!velmora::IsCommandLine(words))
        return StartWindow(words) ? 0 : 1;
    const std::unique_ptr<velmora::ConsoleOutput> console =
        velmora::OpenConsoleOutput(velmora::ConsoleUser::ConsoleProgram);
    return velmora::RunSystemCommandLine(words, console->Out(), console->Err());
}
