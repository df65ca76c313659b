#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

/// Carries out the command line (the words after the program's name, in UTF-8) on this system's
/// files, with the journal in the user's state folder, as RunCommandLine does; its exit status.
int RunSystemCommandLine(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

} // namespace velmora
