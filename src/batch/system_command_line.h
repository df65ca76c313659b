#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/program_console.h"

namespace velmora {

/// Carries out the command line (the words after the program's name, in UTF-8) on this system's
/// files, with the journal in the user's state folder, as RunCommandLine does; its exit status.
int RunSystemCommandLine(const std::vector<std::string>& words, ConsoleOutput& console);

/// Where the program was started with a command rather than for its window: carries it out,
/// writing as user writes to a console, and gives its exit status; nothing otherwise.
std::optional<int> RunGivenCommandLine(int argc, char** argv, ConsoleUser user);

} // namespace velmora
