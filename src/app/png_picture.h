#pragma once

#include <QPixmap>
#include <QString>

namespace velmora {

/// A PNG picture of the program's own resources; a null pixmap when it cannot be read. Read
/// without asking every image plug-in whether it reads PNG too: that question loads all of them.
QPixmap PngPicture(const QString& path);

} // namespace velmora
