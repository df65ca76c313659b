#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "core/control_placement.h"

namespace velmora {
namespace {

using namespace Qt::Literals::StringLiterals;

// The report list's header measures its captions in their own face; it must come out as tall as
// the header a tree view makes for itself, plain and under a skin that pads the sections.
TEST(ReportList, HeaderIsAsTallAsTheTreeViewsOwn)
{
    for (const QString& sheet : {QString(), u"QHeaderView::section { padding: 7px 3px; border: none; }"_s}) {
        QWidget page;
        page.setStyleSheet(sheet);
        QTreeWidget* ours =
            PlaceReportList(&page, u"列表"_s, {0, 0, 300, 100}, {{u"序号"_s, 40}, {u"时间 Time"_s, 120}});
        auto* own = new QTreeWidget(&page);
        own->setHeaderLabels({u"序号"_s, u"时间 Time"_s});
        page.ensurePolished();
        EXPECT_EQ(ours->header()->sizeHint().height(), own->header()->sizeHint().height()) << sheet.toStdString();
        EXPECT_EQ(ours->header()->sectionSize(1), 120);
        EXPECT_FALSE(ours->header()->stretchLastSection());
    }
}

} // namespace
} // namespace velmora
