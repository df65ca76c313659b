#include "platform/window_program.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/program_folders.h"

namespace velmora {

namespace {

std::string Failure(const std::string& reason)
{
    return "velmora: the window program " VELMORA_WINDOW_PROGRAM " could not be started: " + reason;
}

} // namespace

std::optional<std::string> StartWindowProgram(int, char** argv)
{
    // The process becomes the window program rather than starting it: the terminal's job
    // control, the exit status and the window's class (taken from argv[0]) stay this program's.
    std::string tried;
    for (const std::filesystem::path& folder : ModuleFolders()) {
        const std::filesystem::path program = folder / VELMORA_WINDOW_PROGRAM;
        ::execv(program.c_str(), argv);
        const int error = errno;
        // Not in this folder: the next one may hold it. Anything else is a program found and refused.
        if (error != ENOENT && error != ENOTDIR)
            return Failure(program.native() + ": " + std::strerror(error));
        tried += (tried.empty() ? "" : ", ") + program.native();
    }
    return Failure(tried.empty() ? "the program's own folder is unknown" : "not found (looked for " + tried + ")");
}

} // namespace velmora
