/*
 * Builds the About dialog from the shared about-box logic: each control takes its object name and
 * box from PlaceOf, its picture from the library's resources and its text from AboutBoxTexts. The
 * constructor creates the widgets inside a fixed-size dialog and installs the dialog as event
 * filter on the three controls that answer the pointer. eventFilter turns their enter, move, leave
 * and left-button release events into calls on logic_. logic_ answers through controlChanged,
 * which sets the cursor, moves image3 and recolours the link, and through openLink, which hands
 * the target to opener_. CreateAboutBox makes the one box and wires "About..." to show it modally.
 */
#include "ui/qt/about_box.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>

#include "ui/about_box_layout.h"
#include "ui/qt/geometry.h"
#include "ui/qt/main_window.h"
#include "ui/qt/picture_box.h"
#include "ui/qt/shadow_label.h"
#include "ui/qt/text.h"

// Resources of a static library are registered only when something refers to them.
static void InitAboutBoxResources() { Q_INIT_RESOURCE(about_box); }

namespace tarnwick::ui {

namespace {

// The dynamic property under which each pointer-answering control keeps its link target; HintOf
// reads it back.
const char* const HintProperty = "hint";

// "MS Sans Serif" where the system has it, else the platform's own sans serif, at pixel sizes.
QFont AboutFont(int pixelSize, bool bold = false) {
  // Families are tried in order, so the system's general font is used only when AboutFontFace is
  // missing.
  QFont font;
  font.setFamilies({QString::fromLatin1(AboutFontFace),
                    QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
  font.setStyleHint(QFont::SansSerif);
  // A pixel size rather than a point size gives the text a height in the same units as the
  // layout's boxes.
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// A panel with a double bevel: a lowered ring outside a raised one, each 2 pixels wide.
class BevelPanel : public QWidget {
 public:
  explicit BevelPanel(QWidget* parent) : QWidget(parent) {
    // Filling with the button colour paints the face under the bevel before paintEvent draws the
    // rings on top.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // DoubleBevel splits the panel's rectangle into 2-pixel edge strips; each strip is filled dark
    // when it is shadow and light otherwise.
    for (const BevelLine& edge : DoubleBevel(FromQRect(rect()), 2)) {
      painter.fillRect(
          ToQRect(edge.line),
          palette().color(edge.shade == BevelShade::Shadow ? QPalette::Dark : QPalette::Light));
    }
  }
};

// A label in the window's text colour. On the button face a label would otherwise take the
// button text colour.
QLabel* WindowTextLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setForegroundRole(QPalette::WindowText);
  return label;
}

// An empty image means the name is not in the resource file or the resources were not registered
// first. The assert stops debug builds there; other builds go on with an empty picture.
QImage Picture(const char* name) {
  QImage image(QStringLiteral(":/about_box/%1.png").arg(QLatin1String(name)));
  Q_ASSERT(!image.isNull());
  return image;
}

// Names the control after its place in the logic and puts it there.
void Place(QWidget* widget, AboutControl control) {
  const AboutControlPlace& place = PlaceOf(control);
  widget->setObjectName(QLatin1String(place.name));
  widget->setGeometry(ToQRect(place.box));
}

// A click counts only on the left button's release inside the control's own rect, so pressing and
// then dragging off the control before releasing does not click.
bool IsClick(QEvent* event, const QWidget* control) {
  if (event->type() != QEvent::MouseButtonRelease) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  return mouse->button() == Qt::LeftButton && control->rect().contains(mouse->position().toPoint());
}

}  // namespace

// opener_ asks the desktop to open the target as a URL until setOpener replaces it. logic_ is
// declared last among the members, so it is constructed after everything it could reach.
AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      opener_([](const QString& target) { QDesktopServices::openUrl(QUrl(target)); }),
      logic_(*this, AboutBoxTexts().webAddress) {
  // Must run before the first Picture call, or the images under ":/about_box" would not be found.
  InitAboutBoxResources();
  const AboutTexts texts = AboutBoxTexts();
  setObjectName(QStringLiteral("aboutBox"));
  setWindowTitle(ToQString(texts.caption));
  // The fixed size and MSWindowsFixedSizeDialogHint keep the client area at the size the layout's
  // boxes assume.
  setFixedSize(AboutClientSize.width, AboutClientSize.height);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setFont(AboutFont(AboutFontHeight));

  // Created bottom to top: a later control lies over an earlier one.
  image3_ = new PictureBox(Picture("check_mark"), PictureBox::Fit::OwnSize, this);
  // image3_ alone is a direct child of the dialog. The other controls belong to panel1_, so
  // setGeometry places their boxes in panel1_'s coordinates.
  Place(image3_, AboutControl::image3);

  panel1_ = new BevelPanel(this);
  Place(panel1_, AboutControl::Panel1);

  creditLabel_ = new QLabel(ToQString(texts.credit), panel1_);
  Place(creditLabel_, AboutControl::CreditLabel);
  creditLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  comments_ = WindowTextLabel(ToQString(texts.webHost), panel1_);
  Place(comments_, AboutControl::Comments);
  comments_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  comments_->setWordWrap(true);
  comments_->setProperty(HintProperty, ToQString(logic_.hintOf(AboutControl::Comments)));
  // Mouse tracking delivers moves with no button held, so the event filter sees the pointer hover
  // over the link.
  comments_->setMouseTracking(true);

  image1_ = new PictureBox(Picture("maker"), PictureBox::Fit::OwnSize, panel1_);
  Place(image1_, AboutControl::Image1);
  image1_->setProperty(HintProperty, ToQString(logic_.hintOf(AboutControl::Image1)));
  image1_->setMouseTracking(true);

  titleLabel_ = new ShadowLabel(ToQString(texts.title), panel1_);
  Place(titleLabel_, AboutControl::titleLabel);
  titleLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  titleLabel_->setFont(AboutFont(AboutTitleFontHeight, true));

  descriptionLabel_ = new SchemeLabel(ToQString(texts.description), panel1_);
  Place(descriptionLabel_, AboutControl::descriptionLabel);
  descriptionLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  // Stretch scales the frame to fill its box, while the other pictures are drawn at their own
  // size.
  image4_ = new PictureBox(Picture("golden_frame"), PictureBox::Fit::Stretch, panel1_);
  Place(image4_, AboutControl::image4);
  // Decoration only: the pointer over the frame is over the picture beneath it.
  image4_->setAttribute(Qt::WA_TransparentForMouseEvents,
                        !PlaceOf(AboutControl::image4).takesMouse);

  // Only these three widgets are filtered, the same three controlOf recognises; events on any
  // other widget never reach logic_.
  for (QWidget* control : {static_cast<QWidget*>(comments_), static_cast<QWidget*>(image1_),
                           static_cast<QWidget*>(image3_)}) {
    control->installEventFilter(this);
  }
}

void AboutBox::setOpener(Opener opener) { opener_ = std::move(opener); }

// When the control has no such property, the invalid QVariant converts to an empty string.
QString AboutBox::HintOf(const QWidget* control) {
  return control->property(HintProperty).toString();
}

std::optional<AboutControl> AboutBox::controlOf(const QObject* widget) const {
  if (widget == comments_) return AboutControl::Comments;
  if (widget == image1_) return AboutControl::Image1;
  if (widget == image3_) return AboutControl::image3;
  return std::nullopt;
}

// Each event is passed on to QDialog afterwards, so the controls still receive everything the
// filter looked at.
bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (const auto control = controlOf(watched)) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Enter || type == QEvent::MouseMove) logic_.pointerAt(*control);
    if (type == QEvent::Leave) logic_.pointerLeft(*control);
    if (IsClick(event, static_cast<QWidget*>(watched))) logic_.click(*control);
  }
  return QDialog::eventFilter(watched, event);
}

// Centres the whole frame, title bar included, on the screen that holds the dialog before the base
// class shows it.
void AboutBox::showEvent(QShowEvent* event) {
  QRect frame = frameGeometry();
  frame.moveCenter(screen()->geometry().center());
  move(frame.topLeft());
  QDialog::showEvent(event);
}

void AboutBox::hideEvent(QHideEvent* event) {
  // Clears hover state on hide, so no hover from before the hide is still in effect when the box
  // is shown again.
  logic_.pointerGone();
  QDialog::hideEvent(event);
}

void AboutBox::controlChanged(AboutControl control, const Rect& /*was*/) {
  // Any control other than Comments and Image1 falls to image3_. The old box is ignored: only
  // image3_ moves, to the box logic_ now gives it.
  QWidget* widget = control == AboutControl::Comments ? comments_
                    : control == AboutControl::Image1 ? static_cast<QWidget*>(image1_)
                                                      : image3_;
  widget->setCursor(logic_.cursorOf(control) == AboutCursor::Hand ? Qt::PointingHandCursor
                                                                  : Qt::ArrowCursor);
  if (control == AboutControl::image3) {
    const Rect box = logic_.boxOf(control);
    image3_->move(box.left, box.top);
  }
  // linkColour is optional; while it is empty, the label keeps its current palette.
  if (control == AboutControl::Comments && logic_.linkColour()) {
    const Rgb colour = *logic_.linkColour();
    QPalette colours = comments_->palette();
    colours.setColor(QPalette::WindowText, QColor(colour.red, colour.green, colour.blue));
    comments_->setPalette(colours);
  }
}

void AboutBox::openLink(const std::string& target) { opener_(ToQString(target)); }

AboutBox* CreateAboutBox(MainWindow& mainWindow) {
  // Parented to the main window, which deletes it; exec runs a new modal loop each time showAbout
  // is called.
  auto* aboutBox = new AboutBox(&mainWindow);
  // The result of the modal display is of no use: the window only informs.
  mainWindow.logic().showAbout = [aboutBox] { aboutBox->exec(); };
  return aboutBox;
}

}  // namespace tarnwick::ui
