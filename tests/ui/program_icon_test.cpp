#include "app/program_icon.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(ProgramIcon, EverySizeAskedForIsDrawnFromTheResources)
{
    const QIcon icon = ProgramIcon();
    // The 256-pixel picture is drawn when asked for, but not offered to the window system.
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    EXPECT_EQ(icon.pixmap(QSize(256, 256)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              QImage(u":/icons/velmora-256.png"_s).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    for (const int side : {16, 20, 48, 64, 256, 512}) {
        const QPixmap drawn = icon.pixmap(QSize(side, side));
        EXPECT_FALSE(drawn.isNull()) << side;
        EXPECT_EQ(drawn.size(), QSize(side, side)) << side;
    }
}

} // namespace
} // namespace velmora
