// The command line as a program of its own, without Qt: a command is carried out here, and any
// other start is handed to the windowed program. A console waits for this one, shows its lines
// and gets its exit status; and it starts without loading the libraries the window needs.
#include <optional>
#include <string>

#include "batch/system_command_line.h"
#include "platform/program_console.h"
#include "platform/window_program.h"

int main(int argc, char** argv)
{
    if (const std::optional<int> status =
            velmora::RunGivenCommandLine(argc, argv, velmora::ConsoleUser::ConsoleProgram))
        return *status;
    if (const std::optional<std::string> failure = velmora::StartWindowProgram(argc, argv)) {
        velmora::OpenConsoleOutput(velmora::ConsoleUser::ConsoleProgram)->Err(*failure + '\n');
        return 1;
    }
    return 0;
}
