// The command line as a console program of its own, for systems whose windowed programs have no
// console: a console waits for this one, shows its lines and gets its exit status.
#include <optional>
#include <string>
#include <vector>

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
    if (const std::optional<int> status =
            velmora::RunGivenCommandLine(argc, argv, velmora::ConsoleUser::ConsoleProgram))
        return *status;
    return StartWindow(velmora::ProgramWords(argc, argv)) ? 0 : 1;
}
