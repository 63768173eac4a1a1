/*
 * Implements the History window and the chart control inside it. HistoryChartView keeps a copy of
 * the values, settings and font passed to show, and on every paint it lays them out with
 * LayOutChart at its current client size and draws the result off screen. HistoryWindow creates
 * its controls in Tab order, and refill stores the view and settings, sets the texts, fills both
 * lists and lays everything out. A selection change in the period drop-down refills only the
 * growth list. layout does nothing until growth_, the last control created, exists.
 */
#include "ui/win32/history_window.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "platform/win32/win32_platform.h"
#include "ui/win32/report_list.h"

namespace tarnwick::ui::win32 {

namespace {

using platform::win32::DisplayWide;

// At 96 dpi with a text height of 13.
constexpr int FigureColumnWidth = 76;
// Like FigureColumnWidth, these are 96 dpi widths that layout scales before fitting the lists'
// columns.
constexpr int TimeColumnWidth = 120;
constexpr int GrowthNameColumnWidth = 80;
// The chart's room for its texts around the frame.
constexpr int ChartPadding = 6;

// COLOR_BTNFACE + 1 is the Win32 way of passing a system colour as a class background brush.
const ToolWindowDesign HistoryDesign{{HistoryWindow::ClassName, CS_HREDRAW | CS_VREDRAW,
                                      reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), true},
                                     WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE,
                                     {680, 540},
                                     {420, 320},
                                     &BoldOf,
                                     "Creating the history window"};
// No background brush, because the chart answers WM_ERASEBKGND itself and its paint covers the
// whole client area.
const WindowClass ChartClass{HistoryChartView::ClassName, CS_HREDRAW | CS_VREDRAW, nullptr, false};

constexpr const char* Creating = "Creating a control of the history window";
constexpr const char* Adding = "Adding a line to the history window";

HWND Control(HWND parent, const wchar_t* className, DWORD style, int id) {
  return CreateChildControl(parent, className, style, 0, id, Creating);
}

HWND FigureList(HWND parent, int id, std::initializer_list<const char*> columns) {
  std::vector<ReportColumn> titles;
  // The first column holds a name or time and is left-aligned; every later column holds a figure
  // and is right-aligned.
  for (const char* title : columns)
    titles.push_back({title, titles.empty() ? LVCFMT_LEFT : LVCFMT_RIGHT});
  return CreateReportList(
      parent, id, WS_VISIBLE | WS_TABSTOP | LVS_NOSORTHEADER | LVS_SHOWSELALWAYS,
      LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER, titles, Creating);
}

}  // namespace

// ---- The chart ---------------------------------------------------------------------------

HistoryChartView::HistoryChartView(HWND parent, int id, platform::Platform& platform)
    : platform_(platform) {
  // Created with an empty rectangle; the owning window's layout gives the chart its place.
  create(ChartClass, WS_EX_CLIENTEDGE, L"", WS_CHILD | WS_VISIBLE, RECT{}, parent,
         "Creating the history window's chart");
  // The identifier is set after creation, so a lookup by chartId through the parent finds the
  // chart.
  SetWindowLongPtrW(hwnd(), GWLP_ID, id);
}

void HistoryChartView::show(const std::vector<ChartValue>& values, const RegionalSettings& settings,
                            HFONT font) {
  // Copies are kept because every later paint lays the chart out again at whatever size the
  // control has then.
  values_ = values;
  settings_ = settings;
  font_ = font;
  InvalidateRect(hwnd(), nullptr, FALSE);
}

HistoryChart HistoryChartView::chart() const {
  WindowContext context(hwnd());
  // The same font is selected here as in paint, falling back to DEFAULT_GUI_FONT when none was
  // given, so the measured text widths match the drawn text.
  const GdiSelection selected(context.dc(), font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(context.dc(), &metrics);
  ChartFont font;
  font.lineHeight = metrics.tmHeight;
  font.textWidth = [dc = context.dc()](const std::string& text) {
    const std::wstring wide = DisplayWide(text);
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
  // GetClientRect reports left and top as 0, so right and bottom are the width and height. If the
  // DC or the bitmap cannot be created, paint returns without drawing.
  const OwnedBitmap bitmap(CreateCompatibleBitmap(target, client.right, client.bottom));
  if (!dc || !bitmap) return;
  const GdiSelection bitmapSelected(dc.get(), bitmap.get());
  FillRect(dc.get(), &client, GetSysColorBrush(COLOR_WINDOW));
  // The layout is measured on a window DC that chart opens for itself, and the same font selected
  // on both DCs keeps the measurements valid here.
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
      const std::wstring text = DisplayWide(tick.text);
      // The label box is one line high and centred on the tick, ending ChartLabelGap short of the
      // plot. For position 100 and line height 13 it spans 94 to 107.
      RECT room{0, tick.position - lineHeight / 2, plot.left - ChartLabelGap,
                tick.position - lineHeight / 2 + lineHeight};
      DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &room,
                DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    }
    for (const ChartTick& tick : chart.dateTicks) {
      MoveToEx(dc.get(), tick.position, plot.bottom, nullptr);
      // Each date tick is a 3-pixel mark below the plot's bottom edge.
      LineTo(dc.get(), tick.position, plot.bottom + 3);
      const std::wstring text = DisplayWide(tick.text);
      // A 400-pixel box centred on the tick, with the text centred inside it.
      RECT room{tick.position - 200, plot.bottom + ChartLabelGap, tick.position + 200,
                plot.bottom + ChartLabelGap + lineHeight};
      DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &room,
                DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  {
    const GdiSelection pen(dc.get(), frame.get());
    // NULL_BRUSH makes Rectangle draw only the outline, leaving the grid lines inside visible.
    const GdiSelection brush(dc.get(), GetStockObject(NULL_BRUSH));
    Rectangle(dc.get(), plot.left, plot.top, plot.right, plot.bottom);
  }
  if (!chart.points.empty()) {
    std::vector<POINT> points;
    points.reserve(chart.points.size());
    for (const Point& point : chart.points) points.push_back({point.x, point.y});
    const GdiSelection pen(dc.get(), line.get());
    Polyline(dc.get(), points.data(), static_cast<int>(points.size()));
    if (chart.dots) {
      const GdiSelection brush(dc.get(), dot.get());
      for (const POINT& point : points)
        Ellipse(dc.get(), point.x - 3, point.y - 3, point.x + 4, point.y + 4);
    }
  }
  // One copy to the screen, after all drawing is finished.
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
                             const RegionalSettings& settings)
    : ToolWindow(HistoryDesign) {
  // The window must exist before its controls. refill runs before activate, so the window first
  // appears already filled.
  createOver(owner);
  createControls(platform);
  refill(view, settings);
  activate();
  SetFocus(surveys_);
}

void HistoryWindow::createControls(platform::Platform& platform) {
  heading_ =
      Control(hwnd(), WC_STATICW, WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, headingId);
  // Created between the heading and the surveys list. It has no WS_TABSTOP, so keys pass over it.
  chart_ = std::make_unique<HistoryChartView>(hwnd(), chartId, platform);
  // In Tab order: the surveys, the period, what grew.
  surveys_ =
      FigureList(hwnd(), surveysId, {HistoryTimeColumn, HistorySizeColumn, HistoryChangeColumn});
  growthTitle_ = Control(hwnd(), WC_STATICW, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, growthTitleId);
  SetWindowTextW(growthTitle_, DisplayWide(GrowthHeading).c_str());
  period_ = Control(hwnd(), WC_COMBOBOXW, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                    periodId);
  // Items are added in GrowthPeriods order, so the selected index is the one showGrowth passes to
  // ShownGrowth.
  for (const GrowthPeriod& period : GrowthPeriods)
    SendMessageW(period_, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(DisplayWide(period.text).c_str()));
  // The first period is selected at creation, and refill never changes the selection.
  SendMessageW(period_, CB_SETCURSEL, 0, 0);
  growthHeading_ = Control(hwnd(), WC_STATICW, WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS,
                           growthHeadingId);
  growth_ =
      FigureList(hwnd(), growthId,
                 {GrowthNameColumn, GrowthBeforeColumn, GrowthAfterColumn, GrowthChangeColumn});
  applyFonts();
}

void HistoryWindow::applyFonts() {
  const auto font = reinterpret_cast<WPARAM>(this->font());
  for (HWND control : {heading_, surveys_, period_, growthHeading_, growth_})
    SendMessageW(control, WM_SETFONT, font, FALSE);
  // Only the growth title takes the accent font.
  SendMessageW(growthTitle_, WM_SETFONT, reinterpret_cast<WPARAM>(accentFont()), FALSE);
  // The chart is given the current font again, with the stored view's values.
  chart_->show(view_.values, settings_, this->font());
}

void HistoryWindow::refill(const HistoryView& view, const RegionalSettings& settings) {
  view_ = view;
  settings_ = settings;
  SetWindowTextW(hwnd(), DisplayWide(view.caption).c_str());
  SetWindowTextW(heading_, DisplayWide(view.heading).c_str());
  chart_->show(view.values, settings, font());
  FillReportList(surveys_, SurveyLines(view), Adding);
  showGrowth();
  layout();
}

void HistoryWindow::showGrowth() {
  const GrowthShown growth =
      ShownGrowth(view_, static_cast<int>(SendMessageW(period_, CB_GETCURSEL, 0, 0)));
  SetWindowTextW(growthHeading_, DisplayWide(growth.heading).c_str());
  FillReportList(growth_, growth.lines, Adding);
}

void HistoryWindow::layout() {
  // Guards against a layout request that arrives before createControls has finished.
  if (!growth_) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  RECT combo{};
  GetWindowRect(period_, &combo);
  // The drop-down's actual height is passed in, so the places leave room for it.
  const HistoryPlaces places =
      PlaceHistory({client.right, client.bottom}, combo.bottom - combo.top, designScale());
  {
    // The inner scope ends the ControlMoves object before the columns are fitted to the lists' new
    // widths.
    ControlMoves moves(7);
    moves.place(heading_, places.heading);
    moves.place(chart_->hwnd(), places.chart);
    moves.place(surveys_, places.surveys);
    moves.place(growthTitle_, places.growthTitle);
    moves.place(period_, places.period);
    moves.place(growthHeading_, places.growthHeading);
    moves.place(growth_, places.growth);
  }
  // The figure columns keep their scaled widths, and FitFirstColumn sizes the first column using
  // the given first width and figure widths.
  const int figure = scale()(FigureColumnWidth);
  FitFirstColumn(surveys_, scale()(TimeColumnWidth), {figure, figure});
  FitFirstColumn(growth_, scale()(GrowthNameColumnWidth), {figure, figure, figure});
  // The chart's layout depends on its size, so it is redrawn after every move.
  InvalidateRect(chart_->hwnd(), nullptr, FALSE);
}

LRESULT HistoryWindow::windowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    // Only a selection change in the period list refreshes "What grew"; every WM_COMMAND is
    // answered with 0.
    if (LOWORD(wParam) == periodId && HIWORD(wParam) == CBN_SELCHANGE) showGrowth();
    return 0;
  }
  return defaultHandling(message, wParam, lParam);
}

}  // namespace tarnwick::ui::win32
