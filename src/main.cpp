#include <QApplication>

#include "app/program_start.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // The installed desktop entry: a Wayland desktop names and draws the window after it.
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    return velmora::ProgramStart();
}
