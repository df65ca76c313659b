/*
 * Lists the module search folders, the running program's first and the installed module folder
 * second, skipping whichever is empty.
 */
#include "platform/program_folders.h"

namespace velmora {

std::vector<std::filesystem::path> ModuleFolders()
{
    std::vector<std::filesystem::path> folders;
    for (std::filesystem::path folder : {RunningProgramFolder(), InstalledModuleFolder()})
        if (!folder.empty())
            folders.push_back(std::move(folder));
    return folders;
}

} // namespace velmora
