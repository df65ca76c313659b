/*
 * Presents a plan's journal changes as a flat, three-column table: each row names the kind of
 * change and shows the path before and after it, relative to a given folder.
 */
#include "batch/change_table.h"

#include "batch/batch_command.h"

namespace velmora {

using namespace Qt::Literals::StringLiterals;

namespace {

enum Column
{
    kWhat,
    kBefore,
    kAfter,
    kColumns
};

// In the order of ChangeKind.
constexpr const char16_t* kWhatTexts[] = {u"改名", u"新建", u"改写", u"改时间", u"删除", u"新建文件夹"};

QString WhatOf(ChangeKind kind)
{
    // The cast indexes the text table by ChangeKind's value, so the table must follow that enum's
    // order and size.
    return QString::fromUtf16(kWhatTexts[static_cast<std::size_t>(kind)]);
}

} // namespace

ChangeTable::ChangeTable(std::vector<JournalChange> changes, std::filesystem::path folder, QObject* parent)
    : QAbstractTableModel(parent), m_changes(std::move(changes)), m_folder(std::move(folder))
{}

int ChangeTable::rowCount(const QModelIndex& parent) const
{
    // A valid parent would be a cell, and cells have no children: the table is flat.
    return parent.isValid() ? 0 : static_cast<int>(m_changes.size());
}

int ChangeTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant ChangeTable::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    const JournalChange& change = m_changes[static_cast<std::size_t>(index.row())];
    const auto shown = [this](const NativePath& path) { return QString::fromStdString(ShownPath(path, m_folder)); };
    // Created files and made folders have no before and Deleted has no after; a rename shows the
    // old path before and other after; every other kind shows the same path in both columns.
    switch (index.column()) {
    case kWhat:
        return WhatOf(change.kind);
    case kBefore:
        return change.kind == ChangeKind::Created || change.kind == ChangeKind::FolderMade ? QString()
                                                                                           : shown(change.path);
    case kAfter:
        if (change.kind == ChangeKind::Renamed)
            return shown(change.other);
        return change.kind == ChangeKind::Deleted ? QString() : shown(change.path);
    default:
        return {};
    }
}

QVariant ChangeTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class's default.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case kWhat:
        return u"操作"_s;
    case kBefore:
        return u"原来"_s;
    case kAfter:
        return u"之后"_s;
    default:
        return {};
    }
}

} // namespace velmora
