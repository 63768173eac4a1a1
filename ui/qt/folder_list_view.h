// The list view of the folders: report style with grid lines and check boxes, whole rows
// selected, one at most, nothing edited or sorted, columns re-divided whenever its width changes.
#pragma once

#include <QPoint>
#include <QTableView>

namespace tarnwick::ui {

class FolderListView : public QTableView {
  Q_OBJECT

 public:
  explicit FolderListView(QWidget* parent = nullptr);

  // The three columns share the client width; "Folder" also takes what the division leaves.
  void divideColumns();

 signals:
  // A double-click anywhere in the list, on a row or not.
  void listDoubleClicked();
  // A right-click on row `row` (-1: on no row), or the context-menu key or Shift+F10 on the
  // selected row; the menu belongs at `globalPos`.
  void contextMenuAsked(int row, const QPoint& globalPos);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The selected row, -1 when there is none.
  int selectedRow() const;
  void askForMenuAtSelectedRow();

  int dividedWidth_ = -1;
};

}  // namespace tarnwick::ui
