// The "Map..." window of a surveyed row: the breadcrumb and the colouring above, the map in the
// middle, the tile under the mouse and the legend below. Everything it decides comes from
// MapView; the window draws and passes its events on. Owned by the main window, which it stays
// above; it does not block it.
#pragma once

#include <QTimer>
#include <cstddef>
#include <memory>

#include "platform/platform.h"
#include "ui/launcher.h"
#include "ui/map_view.h"
#include "ui/qt/row_dialog.h"

class QComboBox;
class QLabel;

namespace tarnwick::ui {

class MapCanvas;

class MapWindow : public RowDialog {
  Q_OBJECT

 public:
  // The window of the list's `row`, showing `map`; it deletes itself once closed.
  MapWindow(std::size_t row, const std::string& rowCaption, std::shared_ptr<const FolderMap> map,
            std::optional<EarlierSizes> earlier, char decimalSeparator,
            platform::Platform& platform, Launcher& launcher, QWidget* owner);

  MapView& view() { return view_; }
  MapCanvas* canvas() const { return canvas_; }
  QLabel* breadcrumb() const { return breadcrumb_; }
  QLabel* pointed() const { return pointed_; }

  // Shows what the view holds now: the breadcrumb, the colouring, the legend, the picture.
  void refresh();
  // The row's folder as a later run measured it.
  void showMap(std::shared_ptr<const FolderMap> map, std::optional<EarlierSizes> earlier);
  // The tile under the mouse (or selected by the keys) in the line below the map.
  void showTile(int tile);
  void openFolder(const std::string& folder);

  static constexpr int DefaultWidth = 900;
  static constexpr int DefaultHeight = 640;

 private:
  MapView view_;
  platform::Platform& platform_;
  Launcher& launcher_;
  QLabel* breadcrumb_ = nullptr;
  QComboBox* colouring_ = nullptr;
  MapCanvas* canvas_ = nullptr;
  QLabel* pointed_ = nullptr;
  QWidget* legend_ = nullptr;
};

// The map itself: paints the view's picture and labels, and turns the mouse and the keys into
// the view's clicks and keys; its timer is the wait of a click for the double-click time.
class MapCanvas : public QWidget {
 public:
  explicit MapCanvas(MapWindow& window);
  QSize sizeHint() const override { return {640, 480}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  MapWindow& window_;
  QTimer click_;
};

}  // namespace tarnwick::ui
