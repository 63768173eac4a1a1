// One line that gives up its middle when narrower than its text, as a long path is best
// shortened; the text itself stays whole.
#pragma once

#include <QLabel>
#include <QPainter>

namespace tarnwick::ui {

class ElidedLabel : public QLabel {
 public:
  using QLabel::QLabel;
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect room = contentsRect();
    painter.drawText(room, int(alignment()),
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()));
  }
};

}  // namespace tarnwick::ui
