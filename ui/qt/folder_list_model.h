// The folder list as the list view shows it: three columns over the core's rows, with the
// row's check box in the "Folder" column.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstddef>

#include "ui/main_window_logic.h"

namespace tarnwick::ui {

class FolderListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The rows are read as the logic shows them, and ticks go through it, which refuses them while
  // a run lasts.
  FolderListModel(MainWindowLogic& logic, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // The list has been filled with the catalogue's rows.
  void rowsMade();
  // Rows `first` to `last` changed: ticks set by a command, or values a run handed back.
  void rowsChanged(std::size_t first, std::size_t last);
  void rowsChanged();

 private:
  const std::vector<FolderRow>& rows() const { return logic_.folderList().rows(); }

  MainWindowLogic& logic_;
};

}  // namespace tarnwick::ui
