/*
 * Lets a component switch the application's balloon hints on and off by creating or deleting the
 * BalloonHintController, and feeds that controller what each balloon shows. contentSettings merges
 * the component's settings with the image list's count and picture size, and iconPicture turns
 * ChooseBalloonIcon's choice into a pixmap. MakeProgramBalloonHint builds the program's own hint
 * with its defaults and switches it on; SwitchApplicationHintsOff silences whichever controller is
 * in force.
 */
#include "ui/qt/balloon_hint.h"

#include <QApplication>
#include <QStyle>

#include "ui/qt/balloon_hint_controller.h"

namespace tarnwick::ui {

BalloonHint::BalloonHint(QObject* parent) : QObject(parent) {}

// Deletes a controller this hint made, so its lambdas capturing this cannot run after the hint is
// gone.
BalloonHint::~BalloonHint() { setUseBalloonAsApplicationHint(false); }

void BalloonHint::setUseBalloonAsApplicationHint(bool on) {
  // Nothing happens when the state asked for already holds.
  if (on == (controller_ != nullptr)) return;
  if (on) {
    // One controller serves the whole application; the latest component to ask takes it over.
    delete BalloonHintController::active();
    controller_ = new BalloonHintController([this] { return contentSettings(); },
                                            [this] { return iconPicture(); });
  } else {
    delete controller_.data();
    controller_ = nullptr;
  }
}

BalloonContentSettings BalloonHint::contentSettings() const {
  BalloonContentSettings s = settings_;
  // Without an image list, the count is 0 and pictureSize stays as in settings_.
  s.imageCount = images_ ? images_->count() : 0;
  if (images_) s.pictureSize = {images_->pictureSize().width(), images_->pictureSize().height()};
  return s;
}

QPixmap BalloonHint::iconPicture() const {
  const BalloonIconChoice choice = ChooseBalloonIcon(contentSettings());
  if (choice.listPicture) return images_->picture(*choice.listPicture);
  // System icons are taken at 16 by 16 from the style or the application's window icon; None and
  // Custom give an empty pixmap.
  const QSize small(16, 16);
  QStyle* style = QApplication::style();
  switch (choice.systemIcon) {
    case IconKind::None:
    case IconKind::Custom:
      return {};
    case IconKind::Application:
      return QApplication::windowIcon().pixmap(small);
    case IconKind::Error:
      return style->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(small);
    case IconKind::Information:
      return style->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(small);
    case IconKind::Question:
      return style->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(small);
    case IconKind::Warning:
      return style->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(small);
  }
  // Reached only for a value outside the enum's named kinds.
  return {};
}

BalloonHint* MakeProgramBalloonHint(QObject* owner, ImageList* images) {
  auto* hint = new BalloonHint(owner);
  hint->setObjectName("balloonHint");
  const BalloonContentSettings program = ProgramBalloonContent();
  hint->setDefaultHeader(program.header);
  hint->setDefaultIcon(program.icon);
  hint->setDefaultImageIndex(program.imageIndex);
  hint->setImages(images);
  hint->setUseBalloonAsApplicationHint(true);
  return hint;
}

// Does nothing when no controller is in force.
void SwitchApplicationHintsOff() {
  if (BalloonHintController* controller = BalloonHintController::active()) {
    controller->switchHintsOff();
  }
}

}  // namespace tarnwick::ui
