// How the About window looks: its fonts and pictures, and its controls drawn in their stacking
// order over the button face, offscreen first so that the window does not flicker through their
// layers. The window decides where the controls lie and how the link looks; this only draws.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <optional>

#include "ui/about_box_layout.h"
#include "ui/win32/handles.h"
#include "ui/win32/png_picture.h"

namespace tarnwick::ui::win32 {

class AboutBoxPainter {
 public:
  // The pictures come from `module`'s resources; `scaled` turns the fonts' and the bevel's pixels
  // at 96 dpi into pixels of the screen.
  AboutBoxPainter(HMODULE module, AboutTexts texts, const std::function<int(int)>& scaled);

  // Paints the window's client area, `client`, with each control in its box in client pixels
  // and the web address in `commentsColour`.
  void paint(HDC dc, const RECT& client, const std::array<RECT, AboutControlCount>& boxes,
             COLORREF commentsColour) const;

 private:
  void paintLayers(HDC dc, const RECT& client, const std::array<RECT, AboutControlCount>& boxes,
                   COLORREF commentsColour) const;
  void paintPanel(HDC dc, const RECT& box) const;

  AboutTexts texts_;
  int bevelWidth_;
  OwnedFont font_;
  OwnedFont titleFont_;
  std::optional<PngPicture> checkMark_;
  std::optional<PngPicture> makerPicture_;  // from the larger source above 96 dpi
  SIZE makerSize_;                          // at the window's scale
  std::optional<PngPicture> goldenFrame_;
};

}  // namespace tarnwick::ui::win32
