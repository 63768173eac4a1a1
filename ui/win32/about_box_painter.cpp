/*
 * Draws the About window's client area. The constructor makes the fonts and pictures for one
 * scale, which is why the window makes a new painter when the dpi changes. `paint` draws into an
 * off-screen bitmap and copies it over in one step, or draws straight onto the window when the
 * bitmap cannot be made. `paintLayers` draws in order, each layer over the ones before: the
 * background, the check mark, the bevelled panel, then the panel's labels and pictures, clipped to
 * the panel.
 */
#include "ui/win32/about_box_painter.h"

#include <string>
#include <utility>

#include "platform/win32/win32_platform.h"
#include "ui/win32/geometry.h"
#include "ui/win32/picture_resources.h"
#include "ui/win32/shadow_label.h"

namespace tarnwick::ui::win32 {

namespace {

std::wstring Wide(const std::string& text) { return platform::win32::DisplayWide(text); }

// The maker's picture at 96 dpi; its box cuts off two columns and five rows.
constexpr int MakerPictureWidth = 147;
constexpr int MakerPictureHeight = 110;

// "MS Sans Serif" where the system has it; the font mapper picks its nearest face otherwise.
HFONT AboutFont(int pixelHeight, bool bold) {
  LOGFONTW font{};
  // A negative height asks GDI for this character height rather than this cell height.
  font.lfHeight = -pixelHeight;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  // The face name is cut to fit `LF_FACESIZE` characters, terminator included.
  lstrcpynW(font.lfFaceName, Wide(AboutFontFace).c_str(), LF_FACESIZE);
  return CreateFontIndirectW(&font);
}

void PaintLabel(HDC dc, const RECT& box, const std::string& text, HFONT font, COLORREF colour,
                UINT format) {
  const std::wstring wide = Wide(text);
  RECT bounds = box;
  GdiSelection selected(dc, font);
  // A transparent background lets the text lie over whatever was drawn beneath it.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &bounds, format);
}

}  // namespace

// `scaled(100) > 100` holds above 96 dpi, which selects the large maker picture; at 192 dpi the
// maker's box becomes 294 by 220.
AboutBoxPainter::AboutBoxPainter(HMODULE module, AboutTexts texts,
                                 const std::function<int(int)>& scaled)
    : texts_(std::move(texts)),
      bevelWidth_(scaled(2)),
      font_(AboutFont(scaled(AboutFontHeight), false)),
      titleFont_(AboutFont(scaled(AboutTitleFontHeight), true)),
      checkMark_(PngPicture::FromResource(module, TARNWICK_PNG_CHECK_MARK)),
      makerPicture_(PngPicture::FromResource(
          module, scaled(100) > 100 ? TARNWICK_PNG_MAKER_LARGE : TARNWICK_PNG_MAKER)),
      makerSize_{scaled(MakerPictureWidth), scaled(MakerPictureHeight)},
      goldenFrame_(PngPicture::FromResource(module, TARNWICK_PNG_GOLDEN_FRAME)) {}

void AboutBoxPainter::paint(HDC dc, const RECT& client,
                            const std::array<RECT, AboutControlCount>& boxes,
                            COLORREF commentsColour) const {
  // The buffer and bitmap are sized from `client.right` and `client.bottom`, which works because a
  // client rectangle starts at 0,0.
  OwnedMemoryDc buffer(CreateCompatibleDC(dc));
  OwnedBitmap pixels(CreateCompatibleBitmap(dc, client.right, client.bottom));
  // When either cannot be made, the layers are drawn straight onto the window instead.
  if (!buffer || !pixels) {
    paintLayers(dc, client, boxes, commentsColour);
    return;
  }
  GdiSelection selected(buffer.get(), pixels.get());
  paintLayers(buffer.get(), client, boxes, commentsColour);
  BitBlt(dc, 0, 0, client.right, client.bottom, buffer.get(), 0, 0, SRCCOPY);
}

void AboutBoxPainter::paintLayers(HDC dc, const RECT& client,
                                  const std::array<RECT, AboutControlCount>& boxes,
                                  COLORREF commentsColour) const {
  const auto box = [&boxes](AboutControl control) -> const RECT& {
    return boxes[static_cast<int>(control)];
  };
  // Filling the whole client area is what makes skipping WM_ERASEBKGND work.
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (checkMark_) checkMark_->drawScaled(dc, box(AboutControl::image3));

  const RECT& panel = box(AboutControl::Panel1);
  // The panel is drawn before the clip is set, so its bevel is not cut by the clip.
  paintPanel(dc, panel);
  // The panel's controls are cut to the panel.
  OwnedRegion clip(CreateRectRgnIndirect(&panel));
  SelectClipRgn(dc, clip.get());
  constexpr UINT kLabel = DT_CENTER | DT_TOP | DT_EXPANDTABS;
  PaintLabel(dc, box(AboutControl::CreditLabel), texts_.credit, font_.get(),
             GetSysColor(COLOR_WINDOWTEXT), kLabel);
  PaintLabel(dc, box(AboutControl::Comments), texts_.webHost, font_.get(), commentsColour,
             kLabel | DT_WORDBREAK);
  if (makerPicture_)
    makerPicture_->drawCut(dc, box(AboutControl::Image1), makerSize_.cx, makerSize_.cy);
  // The title's kind and shadow keep their defaults: white text over a soft black shadow.
  PaintShadowLabel(dc, box(AboutControl::titleLabel), Wide(texts_.title), titleFont_.get(),
                   LabelShadow{}, LabelKind{}, RGB(0, 0, 0));
  PaintLabel(dc, box(AboutControl::descriptionLabel), texts_.description, font_.get(), RGB(0, 0, 0),
             kLabel);
  if (goldenFrame_) goldenFrame_->drawScaled(dc, box(AboutControl::image4));
  // Clearing the clip leaves the device context unclipped for whoever draws next.
  SelectClipRgn(dc, nullptr);
}

void AboutBoxPainter::paintPanel(HDC dc, const RECT& box) const {
  FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  // Each bevel line is coloured as shadow or highlight from the system's button colours.
  for (const BevelLine& edge : DoubleBevel(FromRECT(box), bevelWidth_)) {
    const RECT line = ToRECT(edge.line);
    SetBkColor(
        dc, GetSysColor(edge.shade == BevelShade::Shadow ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
    // ExtTextOutW with ETO_OPAQUE and no text fills `line` with the background colour set just
    // above.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
  }
}

}  // namespace tarnwick::ui::win32
