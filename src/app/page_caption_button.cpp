/*
 * Draws a push button as its caption text alone, in a colour chosen at each paint from whether the
 * pointer is over it; the enter and leave handlers only ask for a repaint, so that paintEvent can
 * switch between the two colours.
 */
#include "app/page_caption_button.h"

#include <QPainter>
#include <QStyle>

namespace velmora {

namespace {
constexpr QColor kCaptionColour(0xEE, 0xF2, 0xFA);
constexpr QColor kPointedCaptionColour(0x5F, 0xD8, 0xC4);
constexpr int kCaptionPixels = 12;
} // namespace

PageCaptionButton::PageCaptionButton(QWidget* parent) : QPushButton(parent)
{
    QFont captionFont = font();
    captionFont.setPixelSize(kCaptionPixels);
    setFont(captionFont);
    setFocusPolicy(Qt::NoFocus);
}

void PageCaptionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPalette colours = palette();
    colours.setColor(QPalette::ButtonText, underMouse() ? kPointedCaptionColour : kCaptionColour);
    style()->drawItemText(&painter, rect(), Qt::AlignCenter | Qt::TextShowMnemonic, colours, isEnabled(), text(),
                          QPalette::ButtonText);
}

void PageCaptionButton::enterEvent(QEnterEvent* event)
{
    // The base handler runs first, then update() schedules a repaint; without it the caption would
    // keep its old colour until something else repainted the button.
    QPushButton::enterEvent(event);
    update();
}

void PageCaptionButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    update();
}

} // namespace velmora
