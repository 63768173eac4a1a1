// The "Largest items..." window of a surveyed row: the folder and its size, then its largest
// folders and its largest files, each entry opened in the file manager by a double-click or
// Enter. Owned by the main window, which it stays above; it does not block it.
#pragma once

#include <cstddef>

#include "platform/platform.h"
#include "ui/largest_items_view.h"
#include "ui/launcher.h"
#include "ui/qt/row_dialog.h"

class QLabel;
class QTreeWidget;

namespace tarnwick::ui {

class LargestItemsWindow : public RowDialog {
  Q_OBJECT

 public:
  // The window of the list's `row`; it deletes itself once closed.
  LargestItemsWindow(std::size_t row, platform::Platform& platform, Launcher& launcher,
                     QWidget* owner);

  // Draws `view`, replacing what the window showed.
  void showView(const LargestItemsView& view);

  // The default size at 96 dpi; Qt scales it with the screen.
  static constexpr int DefaultWidth = 560;
  static constexpr int DefaultHeight = 440;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct SectionWidgets {
    QLabel* heading = nullptr;
    QTreeWidget* list = nullptr;
    QLabel* empty = nullptr;
  };
  SectionWidgets addSection(const char* name);
  void showSection(const SectionWidgets& widgets, const LargestSection& section);
  void alignFigureColumns();
  // The entry's double-click or Enter.
  void entryActivated(const QTreeWidget* list, int index);

  platform::Platform& platform_;
  Launcher& launcher_;
  LargestItemsView view_;
  QLabel* heading_ = nullptr;
  SectionWidgets directories_;
  SectionWidgets files_;
};

}  // namespace tarnwick::ui
