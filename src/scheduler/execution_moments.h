#pragma once

#include <map>
#include <vector>

#include <QObject>
#include <QPersistentModelIndex>

#include "core/date_time.h"

class QAbstractItemModel;
class QTreeWidget;
class QTreeWidgetItem;

namespace velmora {

class FiringWindow;

/// The moments of the timed-execution list's rows, each read once when its row arrives or its
/// moment changes, so that a clock tick finds the due rows without reading every row.
class ExecutionMoments final : public QObject
{
public:
    /// Follows the list from now on, starting with the rows it already holds.
    explicit ExecutionMoments(QTreeWidget& list);

    /// The rows whose moment lies in the window, in list order.
    std::vector<QTreeWidgetItem*> DueRows(const FiringWindow& window);

private:
    void ReadRows(int first, int last);
    void ReadAllRows();
    void ForgetRemovedRows();

    QTreeWidget& m_list;
    const QAbstractItemModel& m_model;
    // A row whose moment changed keeps its old entry until that entry comes due and is found out.
    std::multimap<DateTime, QPersistentModelIndex> m_rowsByMoment;
};

} // namespace velmora
