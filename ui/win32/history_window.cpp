#include "ui/win32/history_window.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "ui/win32/checked.h"
#include "ui/win32/largest_section_view.h"

namespace tarnwick::ui::win32 {

namespace {

// Sizes at 96 dpi with a text height of 13.
constexpr int DesignClientWidth = 680;
constexpr int DesignClientHeight = 540;
constexpr int MinimumClientWidth = 420;
constexpr int MinimumClientHeight = 320;
constexpr int Margin = 8;
constexpr int LabelHeight = 16;
constexpr int ComboHeight = 200;  // the drop-down list's height, open
constexpr int Gap = 8;
constexpr int FigureColumnWidth = 76;
constexpr int TimeColumnWidth = 120;
// The chart's room for its texts around the frame.
constexpr int ChartPadding = 6;

constexpr DWORD WindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD WindowExStyle = WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE;

const WindowClass HistoryClass{HistoryWindow::ClassName, CS_HREDRAW | CS_VREDRAW,
                               reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), true};
const WindowClass ChartClass{HistoryChartView::ClassName, CS_HREDRAW | CS_VREDRAW, nullptr, false};

HWND Control(HWND parent, const wchar_t* className, DWORD style, DWORD exStyle, int id) {
  return CreateLargestItemsControl(parent, className, style, exStyle, id);
}

HWND ReportList(HWND parent, int id, std::initializer_list<const char*> columns) {
  const HWND list = Control(
      parent, WC_LISTVIEWW,
      WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | LVS_SHOWSELALWAYS,
      WS_EX_CLIENTEDGE, id);
  const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER;
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
  int column = 0;
  for (const char* title : columns) {
    std::wstring text = WideListingText(title);
    LVCOLUMNW header{};
    header.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
    header.fmt = column == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
    header.cx = 80;
    header.pszText = text.data();
    header.iSubItem = column;
    if (SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&header)) < 0)
      ThrowLastError("Adding a column to the history window");
    ++column;
  }
  return list;
}

void FillList(HWND list, const std::vector<std::vector<std::string>>& lines) {
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t row = 0; row < lines.size(); ++row) {
    for (std::size_t column = 0; column < lines[row].size(); ++column) {
      std::wstring text = WideListingText(lines[row][column]);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(row);
      item.iSubItem = static_cast<int>(column);
      item.pszText = text.data();
      if (column == 0) {
        if (SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) < 0)
          ThrowLastError("Adding a line to the history window");
      } else {
        SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
      }
    }
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// The first column takes what the figures leave of the list's width.
void FitColumns(HWND list, int firstWidth, int figureWidth, int figures) {
  RECT client{};
  GetClientRect(list, &client);
  for (int column = 1; column <= figures; ++column)
    SendMessageW(list, LVM_SETCOLUMNWIDTH, column, figureWidth);
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 0,
               std::max<int>(firstWidth, client.right - figures * figureWidth));
}

}  // namespace

// ---- The chart ---------------------------------------------------------------------------

HistoryChartView::HistoryChartView(HWND parent, int id, platform::Platform& platform)
    : platform_(platform) {
  create(ChartClass, WS_EX_CLIENTEDGE, L"", WS_CHILD | WS_VISIBLE, RECT{}, parent,
         "Creating the history window's chart");
  SetWindowLongPtrW(hwnd(), GWLP_ID, id);
}

void HistoryChartView::show(const std::vector<ChartValue>& values, const RegionalSettings& settings,
                            HFONT font) {
  values_ = values;
  settings_ = settings;
  font_ = font;
  InvalidateRect(hwnd(), nullptr, FALSE);
}

HistoryChart HistoryChartView::chart() const {
  WindowContext context(hwnd());
  const GdiSelection selected(context.dc(), font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(context.dc(), &metrics);
  ChartFont font;
  font.lineHeight = metrics.tmHeight;
  font.textWidth = [dc = context.dc()](const std::string& text) {
    const std::wstring wide = WideListingText(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return static_cast<int>(size.cx);
  };
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int pad = ChartPadding;
  return LayOutChart(
      values_,
      Rect{client.left + pad, client.top + pad, client.right - 2 * pad, client.bottom - pad}, font,
      platform_, settings_);
}

void HistoryChartView::paint(HDC target) const {
  RECT client{};
  GetClientRect(hwnd(), &client);
  // Drawn off screen and copied in one go, so that a resize does not flicker.
  const OwnedMemoryDc dc(CreateCompatibleDC(target));
  const OwnedBitmap bitmap(CreateCompatibleBitmap(target, client.right, client.bottom));
  if (!dc || !bitmap) return;
  const GdiSelection bitmapSelected(dc.get(), bitmap.get());
  FillRect(dc.get(), &client, GetSysColorBrush(COLOR_WINDOW));
  const HistoryChart chart = this->chart();
  const GdiSelection fontSelected(dc.get(), font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc.get(), TRANSPARENT);
  SetTextColor(dc.get(), GetSysColor(COLOR_WINDOWTEXT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc.get(), &metrics);
  const int lineHeight = metrics.tmHeight;

  const OwnedPen grid(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT)));
  const OwnedPen frame(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW)));
  const COLORREF lineColour = GetSysColor(COLOR_HIGHLIGHT);
  const OwnedPen line(CreatePen(PS_SOLID, 2, lineColour));
  const OwnedBrush dot(CreateSolidBrush(lineColour));
  const RECT plot{chart.plot.left, chart.plot.top, chart.plot.right, chart.plot.bottom};
  {
    const GdiSelection pen(dc.get(), grid.get());
    for (const ChartTick& tick : chart.sizeTicks) {
      MoveToEx(dc.get(), plot.left, tick.position, nullptr);
      LineTo(dc.get(), plot.right, tick.position);
      const std::wstring text = WideListingText(tick.text);
      RECT room{0, tick.position - lineHeight / 2, plot.left - ChartLabelGap,
                tick.position - lineHeight / 2 + lineHeight};
      DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &room,
                DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    }
    for (const ChartTick& tick : chart.dateTicks) {
      MoveToEx(dc.get(), tick.position, plot.bottom, nullptr);
      LineTo(dc.get(), tick.position, plot.bottom + 3);
      const std::wstring text = WideListingText(tick.text);
      RECT room{tick.position - 200, plot.bottom + ChartLabelGap, tick.position + 200,
                plot.bottom + ChartLabelGap + lineHeight};
      DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &room,
                DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  {
    const GdiSelection pen(dc.get(), frame.get());
    const GdiSelection brush(dc.get(), GetStockObject(NULL_BRUSH));
    Rectangle(dc.get(), plot.left, plot.top, plot.right, plot.bottom);
  }
  if (!chart.points.empty()) {
    std::vector<POINT> points;
    points.reserve(chart.points.size());
    for (const Point& point : chart.points) points.push_back({point.x, point.y});
    const GdiSelection pen(dc.get(), line.get());
    Polyline(dc.get(), points.data(), static_cast<int>(points.size()));
    // Points only where they stand apart; a thousand surveys make a line.
    if (points.size() <=
        static_cast<std::size_t>(std::max<LONG>(1, (plot.right - plot.left) / 6))) {
      const GdiSelection brush(dc.get(), dot.get());
      for (const POINT& point : points)
        Ellipse(dc.get(), point.x - 3, point.y - 3, point.x + 4, point.y + 4);
    }
  }
  BitBlt(target, 0, 0, client.right, client.bottom, dc.get(), 0, 0, SRCCOPY);
}

LRESULT HistoryChartView::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      const PaintContext paint(hwnd());
      this->paint(paint.dc());
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint covers all of it
  }
  return defaultHandling(message, wParam, lParam);
}

// ---- The window --------------------------------------------------------------------------

HistoryWindow::HistoryWindow(HWND owner, platform::Platform& platform, const HistoryView& view,
                             const RegionalSettings& settings) {
  font_ = MakeWindowFont(WindowDpi(owner));
  scale_ = DisplayScale(font_.textHeight);
  createOver(owner, HistoryClass, WindowExStyle, WindowStyle, scale_(DesignClientWidth),
             scale_(DesignClientHeight), "Creating the history window");
  createControls(platform);
  refill(view, settings);
  activate();
  SetFocus(surveys_);
}

void HistoryWindow::createControls(platform::Platform& platform) {
  heading_ = Control(hwnd(), WC_STATICW, WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, 0,
                     headingId);
  chart_ = std::make_unique<HistoryChartView>(hwnd(), chartId, platform);
  // In Tab order: the surveys, the period, what grew.
  surveys_ =
      ReportList(hwnd(), surveysId, {HistoryTimeColumn, HistorySizeColumn, HistoryChangeColumn});
  growthTitle_ = Control(hwnd(), WC_STATICW, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, growthTitleId);
  SetWindowTextW(growthTitle_, WideListingText(GrowthHeading).c_str());
  period_ = Control(hwnd(), WC_COMBOBOXW, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                    0, periodId);
  for (const GrowthPeriod& period : GrowthPeriods)
    SendMessageW(period_, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(WideListingText(period.text).c_str()));
  SendMessageW(period_, CB_SETCURSEL, 0, 0);
  growthHeading_ = Control(hwnd(), WC_STATICW, WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS,
                           0, growthHeadingId);
  growth_ =
      ReportList(hwnd(), growthId,
                 {GrowthNameColumn, GrowthBeforeColumn, GrowthAfterColumn, GrowthChangeColumn});
  applyFonts();
}

void HistoryWindow::applyFonts() {
  boldFont_ = BoldOf(font_.font.get());
  const auto font = reinterpret_cast<WPARAM>(font_.font.get());
  for (HWND control : {heading_, surveys_, period_, growthHeading_, growth_})
    SendMessageW(control, WM_SETFONT, font, FALSE);
  SendMessageW(growthTitle_, WM_SETFONT,
               reinterpret_cast<WPARAM>(boldFont_ ? boldFont_.get() : font_.font.get()), FALSE);
  chart_->show(view_.values, settings_, font_.font.get());
}

void HistoryWindow::refill(const HistoryView& view, const RegionalSettings& settings) {
  view_ = view;
  settings_ = settings;
  SetWindowTextW(hwnd(), WideListingText(view.caption).c_str());
  SetWindowTextW(heading_, WideListingText(view.heading).c_str());
  chart_->show(view.values, settings, font_.font.get());
  std::vector<std::vector<std::string>> lines;
  for (const SurveyLine& line : view.surveys) lines.push_back({line.time, line.size, line.change});
  FillList(surveys_, lines);
  showGrowth();
  layout();
}

void HistoryWindow::showGrowth() {
  const auto period = static_cast<std::size_t>(SendMessageW(period_, CB_GETCURSEL, 0, 0));
  std::vector<std::vector<std::string>> lines;
  std::string heading;
  if (!view_.failed && period < view_.growth.size()) {
    heading = view_.growth[period].heading;
    for (const GrowthLine& line : view_.growth[period].lines)
      lines.push_back({line.name, line.before, line.after, line.change});
  }
  SetWindowTextW(growthHeading_, WideListingText(heading).c_str());
  FillList(growth_, lines);
}

void HistoryWindow::layout() {
  if (!growth_) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int margin = scale_(Margin), gap = scale_(Gap), label = scale_(LabelHeight);
  const int width = std::max<int>(client.right - 2 * margin, 0);
  const int height = std::max<int>(client.bottom - 2 * margin, 0);
  RECT combo{};
  GetWindowRect(period_, &combo);
  const int comboHeight = combo.bottom - combo.top;

  HDWP moves = BeginDeferWindowPos(7);
  const auto place = [&moves](HWND window, int x, int y, int w, int h) {
    if (moves)
      moves = DeferWindowPos(moves, window, nullptr, x, y, std::max(w, 0), std::max(h, 0),
                             SWP_NOZORDER | SWP_NOACTIVATE);
  };
  int top = margin;
  place(heading_, margin, top, width, label);
  top += label + gap / 2;
  // The chart takes two fifths of what is left, the lists the rest.
  const int chartHeight = (height - label - gap / 2) * 2 / 5;
  place(chart_->hwnd(), margin, top, width, chartHeight);
  top += chartHeight + gap;
  const int listsHeight = std::max<int>(client.bottom - margin - top, 0);
  // Half for the surveys, whose local date and time take room beside two figures.
  const int surveysWidth = (width - gap) / 2;
  place(surveys_, margin, top, surveysWidth, listsHeight);
  const int right = margin + surveysWidth + gap;
  const int rightWidth = width - surveysWidth - gap;
  const int titleWidth = scale_(70);
  place(growthTitle_, right, top + (comboHeight - label) / 2, titleWidth, label);
  place(period_, right + titleWidth, top, rightWidth - titleWidth, scale_(ComboHeight));
  const int below = top + comboHeight + gap / 2;
  place(growthHeading_, right, below, rightWidth, label);
  place(growth_, right, below + label + gap / 2, rightWidth,
        listsHeight - (below + label + gap / 2 - top));
  if (moves) EndDeferWindowPos(moves);

  FitColumns(surveys_, scale_(TimeColumnWidth), scale_(FigureColumnWidth), 2);
  FitColumns(growth_, scale_(80), scale_(FigureColumnWidth), 3);
  InvalidateRect(chart_->hwnd(), nullptr, FALSE);
}

void HistoryWindow::onDpiChanged(int dpi, const RECT& suggested) {
  WindowFont oldFont = std::move(font_);
  OwnedFont oldBold = std::move(boldFont_);
  font_ = MakeWindowFont(dpi);
  scale_ = DisplayScale(font_.textHeight);
  applyFonts();
  moveTo(suggested);
  // A window of the same size has had no WM_SIZE: the controls move here all the same.
  layout();
  InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT HistoryWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      layout();
      return 0;
    case WM_GETMINMAXINFO:
      return limitTracking(lParam, scale_(MinimumClientWidth), scale_(MinimumClientHeight));
    case WM_COMMAND:
      if (LOWORD(wParam) == periodId && HIWORD(wParam) == CBN_SELCHANGE) showGrowth();
      // The dialog manager's Esc.
      if (LOWORD(wParam) == IDCANCEL) close();
      return 0;
    case WM_DPICHANGED:
      onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd());
      return 0;
  }
  return defaultHandling(message, wParam, lParam);
}

}  // namespace tarnwick::ui::win32
