#pragma once

#include <optional>
#include <string>

namespace velmora {

/// Hands a start that is not a command line over to the windowed program installed with this
/// one (found where the program's modules are), with the words this program was started with.
/// Where the system lets a process become another program, this one does, keeping its process,
/// its name (argv[0]) and its environment, and the call returns only when that failed. Gives why
/// the window program could not be started (a line in UTF-8), or nothing once it runs apart.
std::optional<std::string> StartWindowProgram(int argc, char** argv);

} // namespace velmora
