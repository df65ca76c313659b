#include <memory>
#include <string>
#include <vector>

#include <QApplication>

#include "app/program_start.h"
#include "batch/batch_command.h"
#include "batch/system_command_line.h"
#include "platform/program_console.h"

int main(int argc, char** argv)
{
    // The command line needs neither a window nor a display, so it is handled before Qt starts.
    const std::vector<std::string> words = velmora::ProgramWords(argc, argv);
    if (velmora::IsCommandLine(words)) {
        const std::unique_ptr<velmora::ConsoleOutput> console =
            velmora::OpenConsoleOutput(velmora::ConsoleUser::WindowProgram);
        return velmora::RunSystemCommandLine(words, console->Out(), console->Err());
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // The installed desktop entry: a Wayland desktop names and draws the window after it.
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    return velmora::ProgramStart();
}
