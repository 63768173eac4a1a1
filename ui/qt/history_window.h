// The "History..." window of a row: the folder's size over time as a chart, the list of its
// surveys, and what grew inside it over a period the user picks. Owned by the main window, which
// it stays above; it does not block it.
#pragma once

#include <QWidget>
#include <cstddef>

#include "core/regional_settings.h"
#include "platform/platform.h"
#include "ui/history_view.h"
#include "ui/qt/row_dialog.h"

class QComboBox;
class QLabel;
class QTreeWidget;

namespace tarnwick::ui {

// The chart: draws what `LayOutChart` gives for its own size.
class HistoryChartWidget : public QWidget {
 public:
  HistoryChartWidget(platform::Platform& platform, QWidget* parent);
  void showValues(const std::vector<ChartValue>& values, const RegionalSettings& settings);
  // The chart as it is drawn at the widget's size now.
  HistoryChart chart() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  platform::Platform& platform_;
  std::vector<ChartValue> values_;
  RegionalSettings settings_;
};

class HistoryWindow : public RowDialog {
  Q_OBJECT

 public:
  // The window of the list's `row`; it deletes itself once closed.
  HistoryWindow(std::size_t row, platform::Platform& platform, QWidget* owner);

  // Draws `view`, replacing what the window showed; the period chosen stays.
  void showView(const HistoryView& view, const RegionalSettings& settings);

  static constexpr int DefaultWidth = 680;
  static constexpr int DefaultHeight = 560;

 private:
  void showGrowth(int period);

  HistoryView view_;
  QLabel* heading_ = nullptr;
  HistoryChartWidget* chart_ = nullptr;
  QTreeWidget* surveys_ = nullptr;
  QComboBox* period_ = nullptr;
  QLabel* growthHeading_ = nullptr;
  QTreeWidget* growth_ = nullptr;
};

}  // namespace tarnwick::ui
