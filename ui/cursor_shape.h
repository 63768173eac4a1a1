// How low a pointer's visible shape reaches, from the pictures a system keeps of a cursor: a
// balloon's hint point lies just below it, wherever the cursor's hot spot is.
#pragma once

#include "ui/shadow.h"

namespace tarnwick::ui {

// A monochrome cursor keeps its XOR mask below its AND mask in one mask twice as high; a colour
// cursor has a colour picture with alpha beside a mask of its own height.
enum class CursorKind { Monochrome, Colour };

// The lowest row of the cursor that shows something, or -1. A pixel shows where its AND mask is
// clear (the mask's blue channel 0), and besides, for a monochrome cursor, where its XOR bit is
// set (it inverts what lies beneath) and, for a colour cursor, where the colour picture's alpha
// is not 0. Without a colour picture (the system would not give it) the AND mask alone says.
int LowestVisibleCursorRow(CursorKind kind, const RgbaPicture& mask, const RgbaPicture* colour);

}  // namespace tarnwick::ui
