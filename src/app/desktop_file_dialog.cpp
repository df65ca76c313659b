/*
 * Asks the user for one file through Qt's open dialog over the active window, giving a native
 * path, or nothing when cancelled.
 */
#include "app/desktop_file_dialog.h"

#include <QApplication>
#include <QFileDialog>

#include "core/qt_text.h"

namespace velmora {

std::optional<std::filesystem::path> DesktopFileDialog::ChooseFileToOpen()
{
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow());
    if (chosen.isEmpty())
        return std::nullopt;
    return std::filesystem::path(ToNativePath(chosen));
}

} // namespace velmora
