/*
 * Shows a folder map in a tool window and passes every decision to view_. The window only turns
 * messages into view calls, then redraws. The constructor makes the window, then its combo box and
 * its line of the pointed tile, then lays them out and shows the view's state. Each paint draws
 * into a memory bitmap: the breadcrumb, the map picture with its labels and selection frame, then
 * the legend. Painting the breadcrumb rebuilds crumbLinks_, which crumbAt reads for the cursor and
 * for clicks, so hit tests use the positions of the last paint. A release the view accepts waits
 * out the double-click time on a timer, which a double-click cancels.
 */
#include "ui/win32/map_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/win32/win32_platform.h"
#include "ui/win32/failure_box.h"
#include "ui/win32/geometry.h"
#include "ui/win32/report_list.h"

namespace tarnwick::ui::win32 {

namespace {

using platform::win32::DisplayWide;

// At 96 dpi with a text height of 13.
constexpr int Swatch = 12;
constexpr int LegendSpacing = 12;
// Id of the timer set after a release on the map; WM_TIMER acts on this id and no other.
constexpr UINT_PTR ClickTimer = 1;

// Drawn between two crumbs and measured to move x past it.
const wchar_t* const Separator = L" \u203A ";
// The hot-track colour is near white under some themes (Wine's among them): links keep a blue of
// their own that reads on the window's face.
constexpr COLORREF LinkColour = RGB(0, 84, 166);

COLORREF ColourOf(Rgb colour) { return RGB(colour.red, colour.green, colour.blue); }

// Copies the given font's description and turns on underlining; the new font belongs to the
// returned OwnedFont.
OwnedFont UnderlinedOf(HFONT font) {
  LOGFONTW face{};
  GetObjectW(font, sizeof face, &face);
  face.lfUnderline = TRUE;
  return OwnedFont(CreateFontIndirectW(&face));
}

// The window paints all of its client area, through a picture of its own, so nothing flickers.
// It takes the keys itself, the arrows among them: no dialog manager's keys.
const ToolWindowDesign MapDesign{{MapWindow::ClassName, CS_DBLCLKS, nullptr, true},
                                 WS_EX_WINDOWEDGE,
                                 {900, 640},
                                 {320, 240},
                                 &UnderlinedOf,
                                 "Creating the map window"};

// Measures in whatever font is selected into dc, so callers select the font they draw with before
// measuring.
SIZE TextSize(HDC dc, const std::wstring& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

// Keys not listed here give nothing, and onKey then ignores them.
std::optional<MapKey> KeyOf(WPARAM key) {
  switch (key) {
    case VK_LEFT:
      return MapKey::Left;
    case VK_RIGHT:
      return MapKey::Right;
    case VK_UP:
      return MapKey::Up;
    case VK_DOWN:
      return MapKey::Down;
    case VK_RETURN:
      return MapKey::Enter;
    case VK_BACK:
      return MapKey::Back;
  }
  return std::nullopt;
}

}  // namespace

MapWindow::MapWindow(HWND owner, const std::string& rowCaption,
                     std::shared_ptr<const FolderMap> map, std::optional<EarlierSizes> earlier,
                     char decimalSeparator, OpenFolder open)
    : ToolWindow(MapDesign),
      view_(std::move(map), std::move(earlier), decimalSeparator),
      open_(std::move(open)) {
  // Must come first: hwnd() is needed by every call below.
  createOver(owner);
  SetWindowTextW(hwnd(), DisplayWide(MapCaption(rowCaption)).c_str());
  // Creates the controls before layout(), which does nothing until pointed_ exists.
  createControls();
  layout();
  refresh();
  activate();
  // Focus goes to the window rather than the combo box, so the arrow keys reach onKey.
  SetFocus(hwnd());
}

void MapWindow::createControls() {
  colouring_ = CreateChildControl(hwnd(), WC_COMBOBOXW, WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                                  0, colouringId, "Creating the map's colouring box");
  // The order fixes the indices: 0 colours by kind and 1 by change, as refresh and the
  // CBN_SELCHANGE handler assume.
  for (const char* text : {MapByKindText, MapByChangeText})
    SendMessageW(colouring_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DisplayWide(text).c_str()));
  // SS_PATHELLIPSIS shortens a long path to fit the control's width.
  pointed_ =
      CreateChildControl(hwnd(), WC_STATICW, WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS,
                         0, pointedId, "Creating the map's line of the pointed tile");
  applyFonts();
}

void MapWindow::applyFonts() {
  for (HWND control : {colouring_, pointed_})
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
}

void MapWindow::showMap(std::shared_ptr<const FolderMap> map, std::optional<EarlierSizes> earlier) {
  // A pending single click from the old map must not act on the new one.
  KillTimer(hwnd(), ClickTimer);
  view_.replaceMap(std::move(map), std::move(earlier));
  refresh();
}

void MapWindow::refresh() {
  // Puts the box's choice back in step with the view, for example after a key or a new map changes
  // the colouring.
  SendMessageW(colouring_, CB_SETCURSEL, view_.colouring() == MapColouring::ByChange ? 1 : 0, 0);
  // Without an earlier survey of the folder there is no change to colour by.
  EnableWindow(colouring_, view_.offersChange());
  showTile(view_.selected());
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void MapWindow::showTile(int tile) {
  const std::string text = view_.tileText(tile);
  // Skips unchanged text, so moving within one tile does not set the control's text on every move.
  if (text == pointedText_) return;
  pointedText_ = text;
  SetWindowTextW(pointed_, DisplayWide(text).c_str());
}

void MapWindow::layout() {
  // Returns until createControls has made pointed_.
  if (!pointed_) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  const MapPlaces places = PlaceMap({client.right, client.bottom}, designScale());
  MoveWindow(colouring_, places.colouring.left, places.colouring.top, places.colouring.width(),
             places.colouring.height(), TRUE);
  MoveWindow(pointed_, places.pointed.left, places.pointed.top, places.pointed.width(),
             places.pointed.height(), TRUE);
  // Kept for painting and hit tests; mapArea_'s corner is also the origin inMap subtracts.
  crumbArea_ = ToRECT(places.breadcrumb);
  legendArea_ = ToRECT(places.legend);
  mapArea_ = ToRECT(places.map);
  // The picture is made again at the next paint, once for each size the window takes.
  view_.resize({mapArea_.right - mapArea_.left, mapArea_.bottom - mapArea_.top});
  // Sets the pointed line again for the selected tile once the map has its new size.
  showTile(view_.selected());
  InvalidateRect(hwnd(), nullptr, FALSE);
}

// ---- Painting ------------------------------------------------------------------------------

void MapWindow::paint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  // A client area of zero width or height, as when minimised, gives nothing to draw and no bitmap
  // can be made for it.
  if (client.right <= 0 || client.bottom <= 0) return;
  OwnedMemoryDc memory(CreateCompatibleDC(dc));
  // Made compatible with the window's DC, not the memory DC, so the bitmap takes the screen's
  // colour format.
  OwnedBitmap canvas(CreateCompatibleBitmap(dc, client.right, client.bottom));
  if (!memory || !canvas) return;
  // The selections are declared after the DC and bitmap, so they are undone before either is
  // deleted.
  GdiSelection selectCanvas(memory.get(), canvas.get());
  GdiSelection selectFont(memory.get(), font());
  // The whole client area is filled here because WM_ERASEBKGND erases nothing.
  FillRect(memory.get(), &client, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(memory.get(), TRANSPARENT);
  paintBreadcrumb(memory.get());
  paintMap(memory.get());
  paintLegend(memory.get());
  // One copy to the screen, so no half-drawn frame is ever shown.
  BitBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}

void MapWindow::paintBreadcrumb(HDC dc) {
  // Rebuilt on every paint: crumbAt sees only the links of the last paint.
  crumbLinks_.clear();
  const std::vector<MapView::Crumb> way = view_.breadcrumb();
  int x = crumbArea_.left;
  // The height of a line in the body font, used to centre the text and to size each link's hit
  // box.
  const SIZE lineSize = TextSize(dc, L"Ag");
  const int y = crumbArea_.top + (crumbArea_.bottom - crumbArea_.top - lineSize.cy) / 2;
  // Stops once x reaches the right edge; crumbs past it are neither drawn nor clickable.
  for (std::size_t i = 0; i < way.size() && x < crumbArea_.right; ++i) {
    if (i > 0) {
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      const std::wstring separator = Separator;
      TextOutW(dc, x, y, separator.c_str(), static_cast<int>(separator.size()));
      x += TextSize(dc, separator).cx;
    }
    // The directory shown is where one stands; those above it lead back up.
    const bool link = i + 1 < way.size();
    const std::wstring text = DisplayWide(way[i].text);
    // Selected before measuring, so the width below is that of the font actually drawn.
    GdiSelection font(dc, link ? accentFont() : this->font());
    SetTextColor(dc, link ? LinkColour : GetSysColor(COLOR_BTNTEXT));
    RECT place{x, crumbArea_.top, crumbArea_.right, crumbArea_.bottom};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // Cut at the area's edge, so a crumb that does not fit is clickable only where it shows: at x
    // 500 with the right edge at 560, a text 100 wide gives a link 60 wide.
    const int width = std::min<int>(TextSize(dc, text).cx, crumbArea_.right - x);
    if (link) crumbLinks_.push_back({RECT{x, y, x + width, y + lineSize.cy}, way[i].directory});
    x += width;
  }
}

void MapWindow::paintMap(HDC dc) {
  const RgbaPicture& picture = view_.picture();
  // An empty picture, as before any size is known, draws nothing.
  if (picture.width() <= 0 || picture.height() <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width();
  info.bmiHeader.biHeight = -picture.height();  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Copied one to one at the map area's corner, with no stretching.
  SetDIBitsToDevice(dc, mapArea_.left, mapArea_.top, static_cast<DWORD>(picture.width()),
                    static_cast<DWORD>(picture.height()), 0, 0, 0,
                    static_cast<UINT>(picture.height()), picture.data(), &info, DIB_RGB_COLORS);

  // Lets the view measure label texts in the font that draws them, which paint has selected.
  const auto measure = [dc](const std::string& text) {
    const SIZE size = TextSize(dc, DisplayWide(text));
    return Size{size.cx, size.cy};
  };
  for (const MapLabel& label : view_.labels(measure)) {
    SetTextColor(dc, label.darkText ? RGB(0, 0, 0) : RGB(255, 255, 255));
    const std::wstring text = DisplayWide(label.text);
    // Label rectangles are relative to the map area and are moved into client coordinates here.
    RECT place{mapArea_.left + label.rect.left, mapArea_.top + label.rect.top,
               mapArea_.left + label.rect.right, mapArea_.top + label.rect.bottom};
    // Unclipped: the label's box is the measured text, which a glyph's overhang may pass by a
    // pixel, and the tile around it leaves room.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  }
  // Only tiles above 0 get a frame; 0 and negative values draw none.
  if (view_.selected() > 0) {
    const Rect r = view_.layout().tiles[static_cast<std::size_t>(view_.selected())].rect.pixels();
    RECT frame{mapArea_.left + r.left, mapArea_.top + r.top, mapArea_.left + r.right,
               mapArea_.top + r.bottom};
    // Two white rings, each one pixel further in, then a focus rectangle inside them.
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    InflateRect(&frame, -1, -1);
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    InflateRect(&frame, -1, -1);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawFocusRect(dc, &frame);
  }
}

void MapWindow::paintLegend(HDC dc) {
  // Sizes are given at the design resolution and scaled to the window's.
  const int swatch = scale()(Swatch);
  const int spacing = scale()(LegendSpacing);
  int x = legendArea_.left;
  const int middle = (legendArea_.top + legendArea_.bottom) / 2;
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  for (const LegendEntry& entry : view_.legend()) {
    // A square centred on the middle line: swatch 12 and middle 100 give rows 94 to 106.
    RECT square{x, middle - swatch / 2, x + swatch, middle - swatch / 2 + swatch};
    // Each entry has its own brush, freed at the end of that pass of the loop.
    OwnedBrush fill(CreateSolidBrush(ColourOf(entry.colour)));
    FillRect(dc, &square, fill.get());
    FrameRect(dc, &square, GetSysColorBrush(COLOR_BTNTEXT));
    // A scaled gap of 4 between the swatch and its text.
    x += swatch + scale()(4);
    const std::wstring text = DisplayWide(entry.text);
    RECT place{x, legendArea_.top, legendArea_.right, legendArea_.bottom};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    x += TextSize(dc, text).cx + spacing;
  }
}

// ---- Mouse and keys ------------------------------------------------------------------------

std::optional<std::uint32_t> MapWindow::crumbAt(POINT at) const {
  // Returns the first link whose box holds the point; before the first paint there are none.
  for (const CrumbLink& link : crumbLinks_)
    if (PtInRect(&link.rect, at)) return link.directory;
  return std::nullopt;
}

void MapWindow::onMouseMove(POINT at) {
  // WM_MOUSELEAVE is requested once and comes only once, so tracking_ lets the next move after a
  // leave request it again.
  if (!tracking_) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = hwnd();
    tracking_ = TrackMouseEvent(&track) != FALSE;
  }
  // Off the map, the line goes back to the selected tile.
  showTile(onMap(at) ? view_.tileAt(inMap(at)) : view_.selected());
}

void MapWindow::onClickTimer() {
  // The timer is killed first, so it acts only once for each release.
  KillTimer(hwnd(), ClickTimer);
  if (view_.waited()) refresh();
}

void MapWindow::onKey(WPARAM key) {
  const std::optional<MapKey> mapKey = KeyOf(key);
  if (!mapKey) return;
  // The view calls back with a folder to open, for example on Enter; the window is refreshed only
  // when the view reports a change.
  if (view_.key(*mapKey, [this](const std::string& folder) { openFolder(folder); })) refresh();
}

void MapWindow::openFolder(const std::string& folder) {
  // A copy: the failure box's own loop may see the map replaced meanwhile.
  Guarded([this, folder] { open_(folder); });
}

// ---- Messages ------------------------------------------------------------------------------

LRESULT MapWindow::windowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Nothing is erased: paint covers every pixel, so an erase would only flicker.
      return 1;
    case WM_PAINT: {
      PaintContext context(hwnd());
      paint(context.dc());
      return 0;
    }
    case WM_MOUSEMOVE:
      onMouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSELEAVE:
      tracking_ = false;
      showTile(view_.selected());
      return 0;
    case WM_SETCURSOR:
      // Only the window's own client area; child controls keep their own cursor.
      if (reinterpret_cast<HWND>(wParam) == hwnd() && LOWORD(lParam) == HTCLIENT) {
        POINT at{};
        GetCursorPos(&at);
        ScreenToClient(hwnd(), &at);
        if (crumbAt(at)) {
          SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
          return TRUE;
        }
      }
      // Everywhere else, default handling sets the class cursor.
      break;
    case WM_LBUTTONDOWN:
      // A click takes the focus back from the combo box, so keys go to the map again.
      SetFocus(hwnd());
      return 0;
    case WM_LBUTTONUP: {
      const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // The breadcrumb is tested first, so its links win over the map.
      if (const std::optional<std::uint32_t> directory = crumbAt(at)) {
        view_.goTo(*directory);
        refresh();
      } else if (view_.released(inMap(at))) {
        // Setting a timer with the same id again restarts it rather than adding a second one.
        SetTimer(hwnd(), ClickTimer, GetDoubleClickTime(), nullptr);
      }
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // On the breadcrumb the second press is a click on its link, made by its release; taken for
      // the map's, it would make the map take its next click for the double-click's end.
      if (crumbAt(at)) return 0;
      // The first release's pending click is dropped; the double-click acts in its place.
      KillTimer(hwnd(), ClickTimer);
      if (const std::optional<std::string> folder = view_.doubleClicked(inMap(at)))
        openFolder(*folder);
      return 0;
    }
    case WM_TIMER:
      if (wParam == ClickTimer) onClickTimer();
      return 0;
    case WM_KEYDOWN:
      onKey(wParam);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == colouringId && HIWORD(wParam) == CBN_SELCHANGE) {
        const auto index = SendMessageW(colouring_, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives -1 when nothing is chosen, which falls to ByKind here.
        view_.setColouring(index == 1 ? MapColouring::ByChange : MapColouring::ByKind);
        refresh();
        SetFocus(hwnd());
      } else if (LOWORD(wParam) == colouringId && HIWORD(wParam) == CBN_CLOSEUP) {
        // The keys go back to the map once the choice is made.
        SetFocus(hwnd());
      }
      return 0;
  }
  return defaultHandling(message, wParam, lParam);
}

}  // namespace tarnwick::ui::win32
