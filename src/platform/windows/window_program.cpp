#include "platform/window_program.h"

#include <vector>
#include <windows.h>

#include "platform/program_console.h"
#include "platform/program_folders.h"
#include "platform/system_services.h"
#include "platform/windows/wide_text.h"

namespace velmora {

std::optional<std::string> StartWindowProgram(int argc, char** argv)
{
    // A windowed program is a process of its own here: the console is not kept waiting for it.
    const std::filesystem::path program = RunningProgramFolder() / VELMORA_WINDOW_PROGRAM;
    std::vector<NativeText> arguments{program.native()};
    for (const std::string& word : ProgramWords(argc, argv))
        arguments.push_back(WideFromCodePage(CP_UTF8, word));
    if (CreateSystemProcessStarter()->StartArguments(arguments, WindowShow::Normal))
        return std::nullopt;
    return "velmora: the window program " + CodePageFromWide(CP_UTF8, program.native()) + " could not be started";
}

} // namespace velmora
