#pragma once

#include <filesystem>
#include <vector>

#include <QAbstractTableModel>

#include "batch/run_journal.h"

namespace velmora {

/// The changes of a plan as a table of three columns: what, before, after. Rows are made only
/// when shown, so that a plan of any size opens at once.
class ChangeTable final : public QAbstractTableModel
{
    Q_OBJECT

public:
    /// folder: what the paths are shown relative to.
    ChangeTable(std::vector<JournalChange> changes, std::filesystem::path folder, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<JournalChange> m_changes;
    std::filesystem::path m_folder;
};

} // namespace velmora
