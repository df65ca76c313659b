#pragma once

#include <filesystem>
#include <vector>

namespace velmora {

/// The folder of the running program's own file; empty when the system cannot tell.
std::filesystem::path RunningProgramFolder();

/// The folder an installed program keeps its own libraries in, found from the program's folder;
/// empty where they are installed beside the program.
std::filesystem::path InstalledModuleFolder();

/// Where the program's modules are looked for, in this order: beside the program, then in the
/// installed module folder (when the platform has one).
std::vector<std::filesystem::path> ModuleFolders();

} // namespace velmora
