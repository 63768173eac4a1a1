/*
 * Presents the main window's folder rows as a flat table of three columns and keeps no rows of its
 * own. Captions come from the folder list; location, size and tick come from the logic's shown
 * rows, and ticks are written back through the logic. The owner calls rowsMade once the rows exist
 * and rowsChanged when some of them change, so that views read them again.
 */
#include "ui/qt/folder_list_model.h"

#include "ui/main_window_layout.h"
#include "ui/qt/text.h"

namespace tarnwick::ui {

namespace {

// The order matches ListColumns, which headerData indexes by section.
enum Column { FolderColumn, LocationColumn, SizeColumn, ColumnCount };

}  // namespace

FolderListModel::FolderListModel(MainWindowLogic& logic, QObject* parent)
    : QAbstractTableModel(parent), logic_(logic) {}

int FolderListModel::rowCount(const QModelIndex& parent) const {
  // A flat table: no row has children.
  return parent.isValid() ? 0 : static_cast<int>(rows().size());
}

int FolderListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case FolderColumn:
        // The caption never changes after the list is made, so it is safe to read at any time.
        return ToQString(rows()[row].Caption);
      case LocationColumn:
        return ToQString(logic_.shownRow(row).location);
      case SizeColumn:
        return ToQString(logic_.shownRow(row).size);
    }
  }
  if (role == Qt::CheckStateRole && index.column() == FolderColumn)
    return logic_.shownRow(row).checked ? Qt::Checked : Qt::Unchecked;
  return {};
}

QVariant FolderListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  // The alignment is given for any section, before the range check.
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  if (role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return {};
  return QString::fromLatin1(ListColumns[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags FolderListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == FolderColumn) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

bool FolderListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole) return false;
  // When the logic refuses the tick, the model reports failure and signals nothing; on success
  // only the folder cell is announced as changed.
  if (!logic_.tick(static_cast<std::size_t>(index.row()), value.toInt() == Qt::Checked))
    return false;
  const QModelIndex first = this->index(index.row(), FolderColumn);
  emit dataChanged(first, first, {Qt::CheckStateRole});
  return true;
}

void FolderListModel::rowsMade() {
  beginResetModel();
  endResetModel();
}

void FolderListModel::rowsChanged(std::size_t first, std::size_t last) {
  emit dataChanged(index(static_cast<int>(first), 0),
                   index(static_cast<int>(last), ColumnCount - 1));
}

void FolderListModel::rowsChanged() {
  // With no rows, size() - 1 would wrap around, so nothing is signalled.
  if (!rows().empty()) rowsChanged(0, rows().size() - 1);
}

}  // namespace tarnwick::ui
