// The windowed program's entry without its window (which needs Qt): a program of the windows
// subsystem, with no console of its own, given a command.
#include "batch/system_command_line.h"

int main(int argc, char** argv)
{
    return velmora::RunGivenCommandLine(argc, argv, velmora::ConsoleUser::WindowProgram).value_or(3);
}
