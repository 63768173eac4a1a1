/*
 * Draws a push button as the style's bevel with an SVG picture and the caption, in place of the
 * style's own label and icon. The picture is loaded once, in the constructor. Each paint asks
 * PlacePictureButtonFace for the picture and caption boxes, from the button size, the picture
 * size, the gap and the font height, shifted while the button is down or checked.
 */
#include "ui/qt/picture_button.h"

#include <QStyleOption>
#include <QStylePainter>
#include <QSvgRenderer>

#include "ui/main_window_layout.h"
#include "ui/qt/artwork.h"

namespace tarnwick::ui {

PictureButton::PictureButton(const QString& caption, const QString& picture, QWidget* parent)
    : QPushButton(caption, parent), picture_(LoadPicture(picture)) {
  // Neither auto-default nor default, so no button claims Enter as its default action.
  setAutoDefault(false);
  setDefault(false);
}

PictureButton::~PictureButton() = default;

void PictureButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // With the text and icon cleared, the bevel is drawn empty, and the picture and caption are
  // drawn over it.
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButtonBevel, option);

  // A pressed button moves its content the way the style moves a plain button's label.
  Point shift;
  if (isDown() || isChecked()) {
    shift = {style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
             style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this)};
  }
  const PictureButtonFace face = PlacePictureButtonFace(
      {width(), height()}, ButtonPictureSize, ButtonPictureGap, fontMetrics().height(), shift);
  picture_->render(&painter, QRectF(face.picture.left, face.picture.top, face.picture.width(),
                                    face.picture.height()));
  const QRect textRect(face.caption.left, face.caption.top, face.caption.width(),
                       face.caption.height());
  painter.drawItemText(textRect, Qt::AlignHCenter | Qt::AlignTop, palette(), isEnabled(), text(),
                       QPalette::ButtonText);

  // The focus frame is drawn last, over the picture and caption.
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace tarnwick::ui
