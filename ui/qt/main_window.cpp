/*
 * Builds the main window's widgets by hand: a raised toolbar panel of picture buttons, and a
 * raised list panel with the folder list and a two-field status line, all placed from the computed
 * layout on every resize. Button clicks, list double-clicks and context-menu choices become calls
 * of MainWindowLogic. The logic answers through the private MainWindowView methods, which set the
 * status texts, tell the model about rows and open row windows. Row windows are wrapped in
 * QtRowWindow, so the logic can refresh or close them while Qt owns them.
 */
#include "ui/qt/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <array>
#include <functional>

#include "ui/qt/application.h"
#include "ui/qt/balloon_hint.h"
#include "ui/qt/balloon_icon.h"
#include "ui/qt/folder_list_model.h"
#include "ui/qt/folder_list_view.h"
#include "ui/qt/geometry.h"
#include "ui/qt/history_window.h"
#include "ui/qt/largest_items_window.h"
#include "ui/qt/map_window.h"
#include "ui/qt/picture_button.h"
#include "ui/qt/text.h"

namespace tarnwick::ui {

namespace {

// The object name is what findChild looks a panel up by.
QFrame* RaisedPanel(const char* name, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  panel->setFocusPolicy(Qt::NoFocus);
  return panel;
}

// Tahoma at 11 pixels where the system has it, else the system's own face at that height.
QFont WindowFont() {
  QFont font = QApplication::font();
  const QString face = QString::fromLatin1(WindowFontFace);
  if (QFontDatabase::hasFamily(face)) font.setFamily(face);
  font.setPixelSize(-DesignFontHeight);
  return font;
}

// The status line keeps the system's status-bar font rather than inheriting the window's.
QFont StatusFont() {
  QFont font = QApplication::font("QStatusBar");
  // Setting the family and size to their own values marks them as explicitly set on the font, so
  // Qt's font propagation from the window, which set its own face and height, does not replace
  // them on the labels.
  font.setFamily(font.family());
  if (font.pixelSize() > 0)
    font.setPixelSize(font.pixelSize());
  else
    font.setPointSizeF(font.pointSizeF());
  return font;
}

// A window of a row as the logic keeps it, shown and active. Qt owns the window, which deletes
// itself once closed; the logic holds only a guarded pointer to it, and how it shows what a later
// run found.
class QtRowWindow : public RowWindow {
 public:
  // Shows, raises and activates the window at once, so a newly opened row window is always visible
  // and active.
  QtRowWindow(RowDialog* window, std::function<void()> refresh)
      : window_(window), refresh_(std::move(refresh)) {
    bringToFront();
  }
  // The QPointer turns null once Qt deletes the closed window, so a deleted window, like a hidden
  // one, counts as not open.
  bool isOpen() const override { return window_ && !window_->isHidden(); }
  void bringToFront() override {
    window_->show();
    window_->raise();
    window_->activateWindow();
  }
  // The check matters because the refresh functions capture the raw window pointer, which would
  // dangle once the window has deleted itself.
  void refresh() override {
    if (window_) refresh_();
  }
  void close() override {
    if (window_) window_->close();
  }

 private:
  QPointer<RowDialog> window_;
  std::function<void()> refresh_;
};

}  // namespace

// The logic gets this object only as its MainWindowView base, together with windowThread_ and
// sampler_, which are built first as earlier members. The widgets don't exist yet at this point,
// so FormCreate is called only after the model, toolbar and list are built.
MainWindow::MainWindow(platform::Platform& platform, QWidget* parent)
    : QWidget(parent),
      logic_(std::make_unique<MainWindowLogic>(platform, static_cast<MainWindowView&>(*this),
                                               windowThread_, sampler_)) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QString::fromLatin1(WindowCaption));
  setFont(WindowFont());
  // Every hint of the application is a balloon from here on, before any can show.
  il1_ = MakeBalloonImageList(this);
  balloonHint_ = MakeProgramBalloonHint(this, il1_);

  // Made before buildListPanel, which hands it to the list view.
  model_ = new FolderListModel(*logic_, this);

  buildToolbar();
  buildListPanel();
  setTabOrder();
  // A widget that is not yet shown gets no resize event at once, so the controls are placed here
  // directly at the design size.
  resize(DesignClientWidth, DesignClientHeight);
  placeControls();

  // Counts are formatted with the default locale's digit grouping; for example, 1234567 becomes
  // "1,234,567" in an English locale.
  logic_->runner().countText = [](std::uint64_t count) {
    return ToBytes(QLocale().toString(qulonglong(count)));
  };
  logic_->FormCreate();
  pnl1_->findChild<QWidget*>(QStringLiteral("btn1"))->setFocus();
}

// The run's thread writes the rows; the logic stops it before the list's widgets go.
MainWindow::~MainWindow() = default;

// Makes one PictureButton per ToolbarButtons entry, with the entry's picture name plus ".svg".
// buttons_ keeps the same order, and placeControls and setTabOrder index into it. Each lambda
// captures its own command by value.
void MainWindow::buildToolbar() {
  pnl1_ = RaisedPanel("pnl1", this);
  for (const ToolbarButton& entry : ToolbarButtons) {
    auto* button =
        new PictureButton(QString::fromLatin1(entry.caption),
                          QString::fromLatin1(entry.picture) + QStringLiteral(".svg"), pnl1_);
    button->setObjectName(QString::fromLatin1(entry.name));
    button->setToolTip(QString::fromLatin1(entry.hint));
    connect(button, &QPushButton::clicked, this,
            [this, command = CommandOf(entry)] { logic_->run(command); });
    buttons_.push_back(button);
  }
}

void MainWindow::buildListPanel() {
  pnl2_ = RaisedPanel("pnl2", this);
  lv1_ = new FolderListView(pnl2_);
  lv1_->setObjectName(QStringLiteral("lv1"));
  lv1_->setModel(model_);
  lv1_->setToolTip(QString::fromLatin1(ListHint));
  connect(lv1_, &FolderListView::listDoubleClicked, this,
          [this] { logic_->run(Command::OpenFolder); });
  connect(lv1_, &FolderListView::contextMenuAsked, this,
          [this](int row, const QPoint& globalPos) { lv1ContextMenu(row, globalPos); });

  // The status line: one plain text field, and beside it what a run is doing or left unread.
  statusLine_ = new QWidget(pnl2_);
  // Three pixels at either end and eight between the fields. stat1_ takes all spare width (stretch
  // 1), while progress1_ keeps its own width, right-aligned.
  auto* fields = new QHBoxLayout(statusLine_);
  fields->setContentsMargins(3, 0, 3, 0);
  fields->setSpacing(8);
  stat1_ = new QLabel(statusLine_);
  stat1_->setObjectName(QStringLiteral("stat1"));
  progress1_ = new QLabel(statusLine_);
  progress1_->setObjectName(QStringLiteral("progress1"));
  progress1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QLabel* label : {stat1_, progress1_}) {
    label->setFont(StatusFont());
    label->setFocusPolicy(Qt::NoFocus);
    // Plain text, so a folder name that looks like markup is shown as it is.
    label->setTextFormat(Qt::PlainText);
  }
  fields->addWidget(stat1_, 1);
  fields->addWidget(progress1_);
}

// PlaceMainWindowControls gives every box in window coordinates. Qt places a child relative to its
// parent, so `place` subtracts the parent panel's origin: a button at window x 10 in a toolbar
// panel at x 4 goes to x 6 inside the panel. Widths and heights below zero, from a very small
// window, become 0.
void MainWindow::placeControls() {
  const MainWindowPlaces places = PlaceMainWindowControls({width(), height()});
  const auto place = [](QWidget* widget, const Rect& box, const Rect& panel) {
    widget->setGeometry(box.left - panel.left, box.top - panel.top, std::max(box.width(), 0),
                        std::max(box.height(), 0));
  };
  const Rect window = Rect::fromSize(0, 0, width(), height());
  place(pnl1_, places.toolbarPanel, window);
  place(pnl2_, places.listPanel, window);
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    place(buttons_[i], places.buttons[i], places.toolbarPanel);
  place(lv1_, places.list, places.listPanel);
  place(statusLine_, places.status, places.listPanel);
}

// ToolbarTabOrder gives indices into buttons_. Each button is chained after the one before it, and
// the last button is followed by the list.
void MainWindow::setTabOrder() {
  QWidget* previous = nullptr;
  for (std::size_t button : ToolbarTabOrder()) {
    if (previous) QWidget::setTabOrder(previous, buttons_[button]);
    previous = buttons_[button];
  }
  QWidget::setTabOrder(previous, lv1_);
}

// A row below zero means no row was under the pointer, and then no menu appears. The menu is
// non-blocking and deletes itself once closed. Each action carries its entry's index and the row,
// so the logic can map the choice back; an entry the logic disables stays in the menu, greyed.
void MainWindow::lv1ContextMenu(int row, const QPoint& globalPos) {
  if (row < 0) return;
  const auto shown = static_cast<std::size_t>(row);
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("lv1Menu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const std::vector<MenuEntry> entries = logic_->contextMenu(shown);
  for (std::size_t index = 0; index < entries.size(); ++index) {
    QAction* action = menu->addAction(ToQString(entries[index].text));
    action->setEnabled(entries[index].enabled);
    connect(action, &QAction::triggered, this,
            [this, index, shown] { logic_->contextCommand(index, shown); });
  }
  menu->popup(globalPos);
}

// ---- What the logic asks of the window -----------------------------------------------------

void MainWindow::showStatus(const std::string& text) { stat1_->setText(ToQString(text)); }

void MainWindow::showProgress(const std::string& text) { progress1_->setText(ToQString(text)); }

void MainWindow::showNewRows() { model_->rowsMade(); }

void MainWindow::showRows(std::size_t first, std::size_t last) { model_->rowsChanged(first, last); }

// Only the first selected row counts; with none selected the result is empty.
std::optional<std::size_t> MainWindow::selectedRow() const {
  const QModelIndexList selected = lv1_->selectionModel()->selectedRows();
  if (selected.isEmpty()) return std::nullopt;
  return static_cast<std::size_t>(selected.first().row());
}

void MainWindow::showFailure(const std::exception& failure) { ShowFailure(failure); }

// Each case makes a self-deleting window owned by this one and pairs it with a refresh function
// that the logic calls after later runs. The Largest items and History windows are filled by one
// call of refresh; the map window gets its first content through its constructor. The functions
// capture the logic by reference and the row by value.
std::unique_ptr<RowWindow> MainWindow::openRowWindow(RowWindowKind kind, std::size_t row) {
  MainWindowLogic& logic = *logic_;
  switch (kind) {
    case RowWindowKind::LargestItems: {
      auto* window = new LargestItemsWindow(row, logic.platform(), logic.launcher(), this);
      const auto refresh = [window, &logic, row] { window->showView(logic.largestItemsView(row)); };
      refresh();
      return std::make_unique<QtRowWindow>(window, refresh);
    }
    case RowWindowKind::Map: {
      const FolderList& list = logic.folderList();
      auto* window = new MapWindow(
          row, list.rows()[row].Caption, list.map(row), logic.earlierSizes(row),
          list.regionalSettings().decimalSeparator, logic.platform(), logic.launcher(), this);
      return std::make_unique<QtRowWindow>(window, [window, &logic, row] {
        window->showMap(logic.folderList().map(row), logic.earlierSizes(row));
      });
    }
    case RowWindowKind::History: {
      auto* window = new HistoryWindow(row, logic.platform(), this);
      const auto refresh = [window, &logic, row] {
        window->showView(logic.historyView(row), logic.folderList().regionalSettings());
      };
      refresh();
      return std::make_unique<QtRowWindow>(window, refresh);
    }
  }
  // Reached only for a kind that none of the cases matches.
  return nullptr;
}

// ---- Qt's events ---------------------------------------------------------------------------

void MainWindow::applyOuterMinimum() {
  // The minimum is given for the outer window, so the frame's size is subtracted to get the
  // minimum of the client area. For example, an outer minimum of 400 with a 16-pixel frame gives
  // 384, and the result is never below 0. It runs on each show, because the frame's size is known
  // only once the window has one.
  const QSize frame = frameGeometry().size() - geometry().size();
  setMinimumSize(std::max(0, MinimumOuterWidth - frame.width()),
                 std::max(0, MinimumOuterHeight - frame.height()));
}

// Uses the window's screen, or else the primary screen; with neither, the window stays where it
// is. The whole frame is centred on the virtual desktop, the area that spans every screen.
void MainWindow::placeOnDesktop() {
  const QScreen* desktop = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!desktop) return;
  const QRect area = desktop->virtualGeometry();
  const QSize outer = frameGeometry().size();
  const Point place = DesktopCenter(FromQRect(area), {outer.width(), outer.height()});
  move(place.x, place.y);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  placeControls();
  QWidget::resizeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
  applyOuterMinimum();
  // Only the first show centres the window; later show events keep wherever it has been moved.
  if (!placed_) {
    placed_ = true;
    placeOnDesktop();
  }
  QWidget::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The logic decides whether the window may close; ignoring the event leaves it open.
  if (logic_->closeAsked())
    event->accept();
  else
    event->ignore();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Escape is consumed only when the logic acts on it; otherwise Qt's default handling runs.
  if (event->key() == Qt::Key_Escape && logic_->escape()) return;
  QWidget::keyPressEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) logic_->regionalSettingsChanged();
  QWidget::changeEvent(event);
}

}  // namespace tarnwick::ui
