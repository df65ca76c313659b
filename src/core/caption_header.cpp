/*
 * A horizontal header that sizes each section from the model's header data, as QHeaderView does,
 * but with room for the sort indicator whenever it is shown.
 */
#include "core/caption_header.h"

#include <QIcon>
#include <QPixmap>
#include <QStyleOptionHeader>

namespace velmora {

CaptionHeader::CaptionHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // What a tree view gives the header it makes for itself.
    setSectionsMovable(true);
    setStretchLastSection(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QSize CaptionHeader::sectionSizeFromContents(int logicalIndex) const
{
    // Makes the style and font current before they are measured.
    ensurePolished();
    const QVariant sizeHint = model()->headerData(logicalIndex, orientation(), Qt::SizeHintRole);
    // A size hint from the model wins outright.
    if (sizeHint.isValid())
        return sizeHint.toSize();

    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    const QVariant font = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
    option.fontMetrics = QFontMetrics(font.canConvert<QFont>() ? font.value<QFont>() : this->font());
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QVariant decoration = model()->headerData(logicalIndex, orientation(), Qt::DecorationRole);
    // The decoration may hold an icon or a pixmap; the icon is tried first.
    option.icon = decoration.value<QIcon>();
    if (option.icon.isNull())
        option.icon = decoration.value<QPixmap>();
    if (isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

} // namespace velmora
