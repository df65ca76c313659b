#include <optional>

#include <QApplication>

#include "app/program_start.h"
#include "batch/system_command_line.h"

int main(int argc, char** argv)
{
    // The command line needs neither a window nor a display, so it is handled before Qt starts.
    if (const std::optional<int> status = velmora::RunGivenCommandLine(argc, argv, velmora::ConsoleUser::WindowProgram))
        return *status;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // The installed desktop entry: a Wayland desktop names and draws the window after it.
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    return velmora::ProgramStart();
}
