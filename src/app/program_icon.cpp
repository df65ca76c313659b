#include "app/program_icon.h"

#include <array>

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include "app/png_picture.h"

namespace velmora {

using namespace Qt::Literals::StringLiterals;

namespace {
// The drawn sizes, smallest first.
constexpr std::array kDrawnSizes = {16, 32, 48, 256};

class ProgramIconEngine final : public QIconEngine
{
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const QPixmap drawn = Drawn(DrawnIndexFor(size));
        if (drawn.isNull() || drawn.size() == size)
            return drawn;
        return drawn.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    // The largest drawn size is left out: a window system copies every listed size into the
    // window's icon property when the window is mapped (on X about 0.9 MB for a moment for the
    // 256-pixel one), while desktops take large icons from the installed icon theme through the
    // desktop file name. A request for more than 48 pixels is still drawn from it.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (std::size_t index = 0; index < kLargest; ++index)
            sizes.append(QSize(kDrawnSizes[index], kDrawnSizes[index]));
        return sizes;
    }

    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return u"VelmoraProgramIcon"_s; }

private:
    // The smallest drawn size that covers the request, or the largest.
    static std::size_t DrawnIndexFor(const QSize& size)
    {
        const int wanted = qMax(size.width(), size.height());
        for (std::size_t index = 0; index < kDrawnSizes.size(); ++index) {
            if (kDrawnSizes[index] >= wanted)
                return index;
        }
        return kDrawnSizes.size() - 1;
    }

    static QPixmap Read(std::size_t index) { return PngPicture(u":/icons/velmora-%1.png"_s.arg(kDrawnSizes[index])); }

    QPixmap Drawn(std::size_t index)
    {
        // The largest is asked for seldom, by name of its size only: kept, it would hold 256 KB
        // for the life of the program.
        if (index == kLargest)
            return Read(index);
        QPixmap& drawn = m_drawn[index];
        if (drawn.isNull())
            drawn = Read(index);
        return drawn;
    }

    static constexpr std::size_t kLargest = kDrawnSizes.size() - 1;
    std::array<QPixmap, kLargest> m_drawn; // the smaller sizes, read once asked for
};
} // namespace

QIcon ProgramIcon()
{
    return QIcon(new ProgramIconEngine);
}

} // namespace velmora
