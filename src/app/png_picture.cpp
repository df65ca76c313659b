/*
 * Fixes QImageReader's format to PNG and turns its image into a pixmap.
 */
#include "app/png_picture.h"

#include <QImageReader>

namespace velmora {

QPixmap PngPicture(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace velmora
