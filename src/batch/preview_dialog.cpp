/*
 * Builds the preview window: a label with the number of changes, a read-only table of rows fed by
 * a ChangeTable that takes the changes and folder, and two buttons mapped to accept and reject.
 */
#include "batch/preview_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "batch/change_table.h"

namespace velmora {

using namespace Qt::Literals::StringLiterals;

PreviewDialog::PreviewDialog(std::vector<JournalChange> changes, std::filesystem::path folder, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(u"预览"_s);
    resize(640, 420);
    // The count is read here, before the changes are moved into the model below.
    auto* total = new QLabel(u"共 %1 项更改"_s.arg(changes.size()), this);
    total->setObjectName(u"预览总数"_s);
    auto* view = new QTableView(this);
    view->setObjectName(u"预览列表"_s);
    // The model is parented to the view, so it is deleted with it.
    view->setModel(new ChangeTable(std::move(changes), std::move(folder), view));
    // Rows of one height need no measuring: a plan of any size opens at once.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only the first two columns get fixed widths; the last stretches to fill the rest.
    view->setColumnWidth(0, 80);
    view->setColumnWidth(1, 260);

    auto* run = new QPushButton(u"执行"_s, this);
    auto* cancel = new QPushButton(u"取消"_s, this);
    connect(run, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(total);
    layout->addWidget(view);
    layout->addLayout(buttons);
}

} // namespace velmora
