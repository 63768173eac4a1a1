// The "History..." window of a row: a heading naming the folder, a chart of its size over time,
// the list of its surveys, and "What grew" over the period chosen in a drop-down list. A
// top-level window owned by the main window, so it stays above it, goes with it and has no
// taskbar button.
#pragma once

#include <windows.h>

#include <vector>

#include "core/regional_settings.h"
#include "platform/platform.h"
#include "ui/history_view.h"
#include "ui/win32/tool_window.h"
#include "ui/win32/window_base.h"

namespace tarnwick::ui::win32 {

// The chart: draws what `LayOutChart` gives for its own size.
class HistoryChartView : public WindowBase {
 public:
  static constexpr const wchar_t* ClassName = L"TarnwickHistoryChart";
  HistoryChartView(HWND parent, int id, platform::Platform& platform);
  void show(const std::vector<ChartValue>& values, const RegionalSettings& settings, HFONT font);
  // The chart as it is drawn at the window's size now.
  HistoryChart chart() const;

 private:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void paint(HDC dc) const;

  platform::Platform& platform_;
  std::vector<ChartValue> values_;
  RegionalSettings settings_;
  HFONT font_ = nullptr;
};

class HistoryWindow : public ToolWindow {
 public:
  static constexpr const wchar_t* ClassName = L"TarnwickHistory";

  // Creates the window over `owner`, at the owner's resolution, and shows it active.
  HistoryWindow(HWND owner, platform::Platform& platform, const HistoryView& view,
                const RegionalSettings& settings);

  // Shows what the store holds now, neither showing nor activating the window; the period chosen
  // stays.
  void refill(const HistoryView& view, const RegionalSettings& settings);

  // Control identifiers, for tests that look the controls up.
  enum ControlId : int {
    headingId = 301,
    chartId,
    surveysId,
    growthTitleId,
    periodId,
    growthHeadingId,
    growthId,
  };

 private:
  LRESULT windowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void applyFonts() override;
  void layout() override;
  void createControls(platform::Platform& platform);
  void showGrowth();

  HistoryView view_;
  RegionalSettings settings_;
  HWND heading_ = nullptr;
  std::unique_ptr<HistoryChartView> chart_;
  HWND surveys_ = nullptr;
  HWND growthTitle_ = nullptr;
  HWND period_ = nullptr;
  HWND growthHeading_ = nullptr;
  HWND growth_ = nullptr;
};

}  // namespace tarnwick::ui::win32
