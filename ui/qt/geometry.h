// Rectangles cross between the logic's pixel geometry and Qt's only here.
#pragma once

#include <QRect>

#include "ui/geometry.h"

namespace tarnwick::ui {

inline QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

inline Rect FromQRect(const QRect& r) {
  return Rect::fromSize(r.x(), r.y(), r.width(), r.height());
}

}  // namespace tarnwick::ui
