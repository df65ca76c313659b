/*
 * Creates a flat report list under a CaptionHeader, with one caption and one fixed pixel width per
 * column, in the order given.
 */
#include "core/control_placement.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "core/caption_header.h"

namespace velmora {

QTreeWidget* PlaceReportList(QWidget* parent, const QString& layoutName, const QRect& geometry,
                             std::initializer_list<ReportColumn> columns)
{
    auto* list = PlaceControl<QTreeWidget>(parent, layoutName, geometry);
    list->setHeader(new CaptionHeader(list));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setFrameShape(QFrame::Box);
    // One column per ReportColumn; the captions and widths set below follow the same order, so
    // indices match.
    list->setColumnCount(static_cast<int>(columns.size()));
    QStringList captions;
    for (const ReportColumn& column : columns)
        captions << column.caption;
    list->setHeaderLabels(captions);
    // Without this the last column would stretch to fill the list and ignore its given width.
    list->header()->setStretchLastSection(false);
    int index = 0;
    for (const ReportColumn& column : columns)
        list->setColumnWidth(index++, column.width);
    return list;
}

} // namespace velmora
