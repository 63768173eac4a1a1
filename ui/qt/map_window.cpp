/*
 * Builds the map window and ties its widgets to a MapView that holds all of its state. The
 * colouring box and the breadcrumb links change the view, and then refresh redraws every part from
 * it. MapCanvas paints the view's picture, labels and selection frame, and passes mouse and key
 * input to the view. A left click that the view accepts waits one double-click interval on a timer
 * before the window refreshes, so a double-click can cancel it and open a folder instead.
 */
#include "ui/qt/map_window.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/qt/application.h"
#include "ui/qt/text.h"

namespace tarnwick::ui {

namespace {

// A square of the legend's colour before its text.
class LegendSwatch : public QWidget {
 public:
  LegendSwatch(Rgb colour, QWidget* parent) : QWidget(parent), colour_(colour) {
    setFixedSize(12, 12);
  }

 protected:
  // The one-pixel outline is drawn one pixel short on the right and bottom, because a rectangle
  // drawn with a one-pixel pen covers one pixel more than its width and height.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(colour_.red, colour_.green, colour_.blue));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  Rgb colour_;
};

}  // namespace

MapWindow::MapWindow(std::size_t row, const std::string& rowCaption,
                     std::shared_ptr<const FolderMap> map, std::optional<EarlierSizes> earlier,
                     char decimalSeparator, platform::Platform& platform, Launcher& launcher,
                     QWidget* owner)
    : RowDialog(row, "map", {DefaultWidth, DefaultHeight}, owner),
      view_(std::move(map), std::move(earlier), decimalSeparator),
      platform_(platform),
      launcher_(launcher) {
  setWindowTitle(ToQString(MapCaption(rowCaption)));

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  breadcrumb_ = new QLabel(this);
  breadcrumb_->setObjectName(QStringLiteral("breadcrumb"));
  breadcrumb_->setTextFormat(Qt::RichText);
  breadcrumb_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // The href is the crumb's directory as refresh writes it, so toUInt turns it back into the
  // number the view goes to.
  connect(breadcrumb_, &QLabel::linkActivated, this, [this](const QString& link) {
    view_.goTo(link.toUInt());
    refresh();
  });
  top->addWidget(breadcrumb_, 1);
  colouring_ = new QComboBox(this);
  colouring_->setObjectName(QStringLiteral("colouring"));
  colouring_->addItem(QString::fromLatin1(MapByKindText));
  colouring_->addItem(QString::fromLatin1(MapByChangeText));
  // Without focus the box never takes the arrow keys, which the canvas uses to move across the
  // map.
  colouring_->setFocusPolicy(Qt::NoFocus);
  connect(colouring_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Index 1 is the second item added, the by-change text; anything else means by kind.
    view_.setColouring(index == 1 ? MapColouring::ByChange : MapColouring::ByKind);
    refresh();
  });
  top->addWidget(colouring_);
  layout->addLayout(top);

  canvas_ = new MapCanvas(*this);
  layout->addWidget(canvas_, 1);

  pointed_ = new QLabel(this);
  pointed_->setObjectName(QStringLiteral("pointed"));
  pointed_->setTextFormat(Qt::PlainText);
  // A minimum width of 1 stops a long tile text from forcing the window wider.
  pointed_->setMinimumWidth(1);
  layout->addWidget(pointed_);
  legend_ = new QWidget(this);
  legend_->setObjectName(QStringLiteral("legend"));
  // The layout installs itself on legend_, and refresh later reaches it through legend_->layout().
  new QHBoxLayout(legend_);
  legend_->layout()->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(legend_);

  refresh();
  canvas_->setFocus();
}

void MapWindow::showMap(std::shared_ptr<const FolderMap> map, std::optional<EarlierSizes> earlier) {
  view_.replaceMap(std::move(map), std::move(earlier));
  refresh();
}

void MapWindow::refresh() {
  {
    // Without the blocker, setting the index would fire currentIndexChanged, whose handler sets
    // the colouring and calls refresh again.
    const QSignalBlocker quiet(colouring_);
    colouring_->setCurrentIndex(view_.colouring() == MapColouring::ByChange ? 1 : 0);
  }
  // Without an earlier survey of the folder there is no change to colour by.
  colouring_->setEnabled(view_.offersChange());
  QString crumbs;
  const std::vector<MapView::Crumb> way = view_.breadcrumb();
  // Crumbs are HTML-escaped because the label shows rich text, and are joined by a single angle
  // quote. With crumbs A, B and C, A and B become links to their directories and C is shown in
  // bold.
  for (std::size_t i = 0; i < way.size(); ++i) {
    const QString text = ToQString(way[i].text).toHtmlEscaped();
    if (i > 0) crumbs += QStringLiteral(" &rsaquo; ");
    // The directory shown is where one stands, not a link.
    crumbs += i + 1 == way.size()
                  ? QStringLiteral("<b>%1</b>").arg(text)
                  : QStringLiteral("<a href=\"%1\">%2</a>").arg(way[i].directory).arg(text);
  }
  breadcrumb_->setText(crumbs);

  auto* row = static_cast<QHBoxLayout*>(legend_->layout());
  // Takes out every old item, spacings and the stretch included, and deletes its widget as well. A
  // spacing has no widget, so that delete is of a null pointer and does nothing.
  while (QLayoutItem* item = row->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const LegendEntry& entry : view_.legend()) {
    row->addWidget(new LegendSwatch(entry.colour, legend_));
    auto* text = new QLabel(ToQString(entry.text), legend_);
    row->addWidget(text);
    row->addSpacing(10);
  }
  // The stretch keeps the entries packed to the left.
  row->addStretch(1);
  // Puts the selected tile's text back in the line below the map.
  showTile(view_.selected());
  canvas_->update();
}

void MapWindow::showTile(int tile) { pointed_->setText(ToQString(view_.tileText(tile))); }

void MapWindow::openFolder(const std::string& folder) {
  RunGuarded([&] { OpenMapFolder(folder, platform_, launcher_); });
}

// Mouse tracking delivers moves without a pressed button, so the hovered tile's text follows the
// mouse. The canvas is opaque because the picture covers all of it, which spares Qt clearing the
// background first. The timer's single shot ends a click's wait, and the window refreshes only if
// the view reports that it was waiting.
MapCanvas::MapCanvas(MapWindow& window) : QWidget(&window), window_(window) {
  setObjectName(QStringLiteral("mapCanvas"));
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(40, 40);
  click_.setSingleShot(true);
  connect(&click_, &QTimer::timeout, this, [this] {
    if (window_.view().waited()) window_.refresh();
  });
}

void MapCanvas::resizeEvent(QResizeEvent*) {
  // The layout and picture are made again at the next paint, once per size the window takes.
  window_.view().resize({width(), height()});
}

void MapCanvas::paintEvent(QPaintEvent*) {
  MapView& view = window_.view();
  // Sized again here, so the picture always matches the widget when painted.
  view.resize({width(), height()});
  const RgbaPicture& picture = view.picture();
  QPainter painter(this);
  // The image wraps the picture's bytes without copying them, four bytes a pixel; a 640-pixel-wide
  // picture has 2560 bytes a line. It is drawn at once, while the picture still exists.
  const QImage image(reinterpret_cast<const uchar*>(picture.data()), picture.width(),
                     picture.height(), picture.width() * 4, QImage::Format_RGB32);
  painter.drawImage(0, 0, image);
  const QFontMetrics metrics = fontMetrics();
  const auto measure = [&metrics](const std::string& text) {
    const QSize size = metrics.size(Qt::TextSingleLine, ToQString(text));
    return Size{size.width(), size.height()};
  };
  for (const MapLabel& label : view.labels(measure)) {
    painter.setPen(label.darkText ? Qt::black : Qt::white);
    painter.drawText(
        QRect(label.rect.left, label.rect.top, label.rect.width(), label.rect.height()),
        Qt::AlignCenter, ToQString(label.text));
  }
  // The frame is drawn only for a selected tile above 0: a white two-pixel line with a dotted
  // black one inside it, so it stays visible on light and dark tiles.
  if (view.selected() > 0) {
    const Rect r = view.layout().tiles[static_cast<std::size_t>(view.selected())].rect.pixels();
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(QRect(r.left + 1, r.top + 1, r.width() - 2, r.height() - 2));
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(QRect(r.left + 1, r.top + 1, r.width() - 3, r.height() - 3));
  }
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  window_.showTile(window_.view().tileAt({at.x(), at.y()}));
}

void MapCanvas::leaveEvent(QEvent*) { window_.showTile(window_.view().selected()); }

// Only a left-button release that the view accepts starts the wait for a possible double-click.
void MapCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton && window_.view().released({at.x(), at.y()}))
    click_.start(QApplication::doubleClickInterval());
}

void MapCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Stopping the timer cancels the refresh that the first click of the pair was waiting for.
  click_.stop();
  const QPoint at = event->position().toPoint();
  if (const std::optional<std::string> folder = window_.view().doubleClicked({at.x(), at.y()}))
    window_.openFolder(*folder);
}

void MapCanvas::keyPressEvent(QKeyEvent* event) {
  std::optional<MapKey> key;
  switch (event->key()) {
    case Qt::Key_Left:
      key = MapKey::Left;
      break;
    case Qt::Key_Right:
      key = MapKey::Right;
      break;
    case Qt::Key_Up:
      key = MapKey::Up;
      break;
    case Qt::Key_Down:
      key = MapKey::Down;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      key = MapKey::Enter;
      break;
    case Qt::Key_Backspace:
      key = MapKey::Back;
      break;
    default:
      break;
  }
  // Keys the map does not use go on to Qt's default handling.
  if (!key) {
    QWidget::keyPressEvent(event);
    return;
  }
  // The view moves the selection or opens a folder through the callback, and reports whether
  // anything shown has changed.
  const bool changed =
      window_.view().key(*key, [this](const std::string& folder) { window_.openFolder(folder); });
  if (changed) window_.refresh();
}

}  // namespace tarnwick::ui
