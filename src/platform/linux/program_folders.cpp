#include "platform/program_folders.h"

#include <system_error>

namespace velmora {

std::filesystem::path RunningProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path InstalledModuleFolder()
{
    // Relative to the program, as the install rules lay them out, so that the installed tree can
    // move as a whole (another prefix, DESTDIR, a copied folder).
    const std::filesystem::path program = RunningProgramFolder();
    return program.empty() ? program : (program / VELMORA_MODULE_FOLDER_FROM_PROGRAM).lexically_normal();
}

} // namespace velmora
