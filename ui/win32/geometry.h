// Rectangles cross between the logic's pixel geometry and the system's only here; both count the
// right and bottom edges just past the last pixel.
#pragma once

#include <windows.h>

#include "ui/geometry.h"

namespace tarnwick::ui::win32 {

inline RECT ToRECT(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

inline Rect FromRECT(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

}  // namespace tarnwick::ui::win32
