#include "app/program_end.h"

#include <cstdio>
#include <cstdlib>

#include "app/main_window.h"

namespace velmora {

namespace {
// Unwinding would go back through a batch run's message pump and wait for the threads of the
// network console; every file the program writes is complete before either signal, so only the
// output streams are left to flush.
[[noreturn]] void EndProcessNow()
{
    std::fflush(nullptr);
    std::_Exit(0);
}
} // namespace

void EndProgramWithWindow(MainWindow& window)
{
    QObject::connect(&window, &MainWindow::ExitRequested, &window, EndProcessNow);
    QObject::connect(&window, &MainWindow::Closed, &window, EndProcessNow);
}

} // namespace velmora
