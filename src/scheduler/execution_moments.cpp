/*
 * Indexes the list's rows by moment, in a container ordered by moment, so DueRows finds the rows
 * due in a firing window without scanning the list. The index follows the tree's model: inserted
 * top-level rows, and changes that cover the moment column, add entries. Removed rows drop the
 * entries whose persistent index went invalid, and a reset rebuilds everything. An edited moment
 * leaves its old entry behind, and DueRows discards it when reached.
 */
#include "scheduler/execution_moments.h"

#include <algorithm>

#include <QTreeWidget>

#include "core/qt_text.h"
#include "core/time_text.h"
#include "scheduler/firing_window.h"
#include "scheduler/scheduler_page.h"

namespace velmora {

namespace {
DateTime MomentOf(const QModelIndex& row)
{
    return ParseTimeText(ToText(row.siblingAtColumn(SchedulerPage::MomentColumn).data().toString()));
}
} // namespace

ExecutionMoments::ExecutionMoments(QTreeWidget& list) : m_list(list), m_model(*list.model())
{
    // Only top-level rows are indexed.
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid())
            ReadRows(first, last);
    });
    connect(&m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // An edit that covers only other columns leaves the index as it is.
                const bool momentChanged = !topLeft.parent().isValid() &&
                                           topLeft.column() <= SchedulerPage::MomentColumn &&
                                           SchedulerPage::MomentColumn <= bottomRight.column();
                if (momentChanged)
                    ReadRows(topLeft.row(), bottomRight.row());
            });
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &ExecutionMoments::ForgetRemovedRows);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &ExecutionMoments::ReadAllRows);
    ReadAllRows();
}

std::vector<QTreeWidgetItem*> ExecutionMoments::DueRows(const FiringWindow& window)
{
    std::vector<QPersistentModelIndex> due;
    // Starts at the first moment not before the window and stops past its last moment, so both
    // ends are inclusive.
    auto entry = m_rowsByMoment.lower_bound(window.First());
    while (entry != m_rowsByMoment.end() && entry->first <= window.Last()) {
        // A row whose moment has changed since is due at its new moment only.
        if (!entry->second.isValid() || MomentOf(entry->second) != entry->first) {
            entry = m_rowsByMoment.erase(entry);
            continue;
        }
        due.push_back(entry->second);
        ++entry;
    }
    // Sorted by row, so due rows come back in list order rather than moment order.
    std::sort(due.begin(), due.end(),
              [](const QPersistentModelIndex& a, const QPersistentModelIndex& b) { return a.row() < b.row(); });
    std::vector<QTreeWidgetItem*> rows;
    rows.reserve(due.size());
    for (const QPersistentModelIndex& row : due)
        rows.push_back(m_list.topLevelItem(row.row()));
    return rows;
}

void ExecutionMoments::ReadRows(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = m_model.index(row, 0);
        m_rowsByMoment.emplace(MomentOf(index), QPersistentModelIndex(index));
    }
}

// Reached also while the list is being destroyed, which empties its model: only the model is
// asked then.
void ExecutionMoments::ReadAllRows()
{
    m_rowsByMoment.clear();
    if (m_model.rowCount() > 0)
        ReadRows(0, m_model.rowCount() - 1);
}

void ExecutionMoments::ForgetRemovedRows()
{
    // Removing a row invalidates only its own persistent indexes; later rows stay valid with
    // shifted numbers.
    std::erase_if(m_rowsByMoment, [](const auto& entry) { return !entry.second.isValid(); });
}

} // namespace velmora
