#pragma once

namespace velmora {

class MainWindow;

/// Ends the process when the window asks to leave (an exit command or a close request), at once
/// and with exit code 0: the event loop is not resumed, so a batch run in progress touches no
/// further file, and no thread still at work (a chat request, a lookup) is waited for.
void EndProgramWithWindow(MainWindow& window);

} // namespace velmora
