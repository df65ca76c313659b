#include "app/program_start.h"

#include <optional>

#include <QApplication>
#include <QEventLoop>

#include "app/main_window.h"
#include "app/program_end.h"
#include "app/skin_engine.h"
#include "app/splash_window.h"
#include "app/system_services_owner.h"
#include "core/program_state.h"

namespace velmora {

namespace {
// Opens the main window; the process ends with it. The window is not modal: the tray icon is a
// window of its own, and a modal main window would block its clicks.
void RunMainWindow(MainWindow& window)
{
    // The program ends when its window does, through an exit command or a close.
    EndProgramWithWindow(window);
    window.MainWindowCreated();
    window.show();
    QEventLoop untilTheProgramEnds;
    untilTheProgramEnds.exec();
}
} // namespace

int ProgramStart()
{
    // Everything the program shares lives here, so it is released by any way out of this
    // function.
    ProgramState state;
    SystemServicesOwner services;
    state.skinEnginePath = LocateSkinEngine(services.Get().files, services.Get().skinEngine, {});

    // The splash window stays, hidden, while the main window is open; it must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    std::optional<MainWindow> window;
    const auto makeMainWindow = [&] { window.emplace(state, services.Get()); };
    SplashWindow splash(state, makeMainWindow, [&window] { RunMainWindow(*window); });
    return QApplication::exec();
}

} // namespace velmora
