// The main window: the toolbar of seven commands, the folder list and the status line. It turns
// Qt's events into calls of the window's logic and draws what the logic tells it.
#pragma once

#include <QWidget>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "ui/main_window_logic.h"
#include "ui/qt/window_thread.h"

class QFrame;
class QLabel;

namespace tarnwick::ui {

class FolderListModel;
class FolderListView;
class PictureButton;
class BalloonHint;
class ImageList;

class MainWindow : public QWidget, private MainWindowView {
  Q_OBJECT

 public:
  explicit MainWindow(platform::Platform& platform, QWidget* parent = nullptr);
  ~MainWindow() override;

  MainWindowLogic& logic() { return *logic_; }
  FolderList& folderList() { return logic_->folderList(); }
  BalloonHint* balloonHint() const { return balloonHint_; }
  bool surveyRunning() const { return logic_->surveyRunning(); }

 signals:
  // A survey or clear run has ended (its rows and status text are in place).
  void surveyFinished();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // MainWindowView
  void showStatus(const std::string& text) override;
  void showProgress(const std::string& text) override;
  void showNewRows() override;
  void showRows(std::size_t first, std::size_t last) override;
  std::optional<std::size_t> selectedRow() const override;
  void closeWindow() override { close(); }
  void showFailure(const std::exception& failure) override;
  std::unique_ptr<RowWindow> openRowWindow(RowWindowKind kind, std::size_t row) override;
  void runFinished() override { emit surveyFinished(); }

  void buildToolbar();
  void buildListPanel();
  void setTabOrder();
  // The panels and controls where the window's size puts them.
  void placeControls();
  void lv1ContextMenu(int row, const QPoint& globalPos);
  void applyOuterMinimum();
  void placeOnDesktop();

  ImageList* il1_ = nullptr;
  BalloonHint* balloonHint_ = nullptr;
  FolderListModel* model_ = nullptr;
  QtWindowThread windowThread_{this};
  QtRepeatingTimer sampler_;
  QFrame* pnl1_ = nullptr;
  std::vector<PictureButton*> buttons_;  // in ToolbarButtons' order
  QFrame* pnl2_ = nullptr;
  FolderListView* lv1_ = nullptr;
  QWidget* statusLine_ = nullptr;
  QLabel* stat1_ = nullptr;
  QLabel* progress1_ = nullptr;
  bool placed_ = false;
  // After the thread services it posts to, so that its run stops before they go.
  std::unique_ptr<MainWindowLogic> logic_;
};

}  // namespace tarnwick::ui
