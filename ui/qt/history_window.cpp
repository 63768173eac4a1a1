/*
 * Shows a row's history: a heading, a chart that lays itself out again at each paint for its
 * current size, a list of the surveys, and a list of what grew over a period chosen in a combo
 * box. showView keeps the view in view_ and fills every part, then fills the growth list for the
 * current period. Choosing another period redraws only the growth list, from that kept view.
 */
#include "ui/qt/history_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/qt/elided_label.h"
#include "ui/qt/figure_list.h"
#include "ui/qt/text.h"

namespace tarnwick::ui {

namespace {

// Replaces all the list's lines with the given ones, in their order.
void ShowLines(QTreeWidget* list, const ListLines& lines) {
  list->clear();
  for (const std::vector<std::string>& line : lines) {
    QStringList texts;
    for (const std::string& text : line) texts << ToQString(text);
    AddFigureLine(list, texts);
  }
}

}  // namespace

HistoryChartWidget::HistoryChartWidget(platform::Platform& platform, QWidget* parent)
    : QWidget(parent), platform_(platform) {
  setObjectName(QStringLiteral("chart"));
  setMinimumHeight(140);
  // The paint event fills the whole widget first, so Qt need not clear it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void HistoryChartWidget::showValues(const std::vector<ChartValue>& values,
                                    const RegionalSettings& settings) {
  values_ = values;
  settings_ = settings;
  update();
}

// textWidth refers to the local metrics, so it can be called only while this method runs.
HistoryChart HistoryChartWidget::chart() const {
  const QFontMetrics metrics = fontMetrics();
  ChartFont font;
  font.lineHeight = metrics.height();
  font.textWidth = [&metrics](const std::string& text) {
    return metrics.horizontalAdvance(ToQString(text));
  };
  const QRect room = rect().adjusted(8, 6, -12, -4);
  return LayOutChart(values_, Rect::fromSize(room.x(), room.y(), room.width(), room.height()), font,
                     platform_, settings_);
}

void HistoryChartWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  // Laid out again for each paint, so the ticks and points follow the widget's current size.
  const HistoryChart chart = this->chart();
  const QRect plot(chart.plot.left, chart.plot.top, chart.plot.width(), chart.plot.height());
  const QColor text = palette().color(QPalette::Text);
  QColor grid = palette().color(QPalette::Mid);
  // A partly transparent grid, so that it stays fainter than the labels and the line.
  grid.setAlpha(110);
  const int lineHeight = fontMetrics().height();
  for (const ChartTick& tick : chart.sizeTicks) {
    painter.setPen(grid);
    painter.drawLine(plot.left(), tick.position, plot.right(), tick.position);
    painter.setPen(text);
    // Spans from the left edge to just short of the plot, right-aligned and centred on the tick's
    // line.
    painter.drawText(
        QRect(0, tick.position - lineHeight / 2, plot.left() - ChartLabelGap, lineHeight),
        Qt::AlignRight | Qt::AlignVCenter, ToQString(tick.text));
  }
  for (const ChartTick& tick : chart.dateTicks) {
    painter.setPen(grid);
    painter.drawLine(tick.position, plot.bottom(), tick.position, plot.bottom() + 3);
    painter.setPen(text);
    const QString label = ToQString(tick.text);
    const int width = fontMetrics().horizontalAdvance(label);
    // Centred under its tick, one gap below the plot.
    painter.drawText(
        QRect(tick.position - width / 2, plot.bottom() + ChartLabelGap, width, lineHeight),
        Qt::AlignCenter, label);
  }
  painter.setPen(palette().color(QPalette::Mid));
  // Shrunk by one pixel, because a one-pixel pen outlines a QRect one pixel beyond its right and
  // bottom.
  painter.drawRect(plot.adjusted(0, 0, -1, -1));

  // Antialiasing comes after the grid and frame, so only the line and dots are smoothed.
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor line = palette().color(QPalette::Highlight);
  painter.setPen(QPen(line, 2));
  QPolygon polyline;
  for (const Point& point : chart.points) polyline << QPoint(point.x, point.y);
  painter.drawPolyline(polyline);
  if (chart.dots) {
    painter.setBrush(line);
    for (const Point& point : chart.points) painter.drawEllipse(QPoint(point.x, point.y), 3, 3);
  }
}

HistoryWindow::HistoryWindow(std::size_t row, platform::Platform& platform, QWidget* owner)
    : RowDialog(row, "history", {DefaultWidth, DefaultHeight}, owner) {
  auto* layout = new QVBoxLayout(this);
  heading_ = new ElidedLabel(this);
  heading_->setObjectName(QStringLiteral("heading"));
  heading_->setTextFormat(Qt::PlainText);
  layout->addWidget(heading_);
  chart_ = new HistoryChartWidget(platform, this);
  // The chart takes three parts of the height to the lists' two; side by side, the surveys take
  // two parts of the width to the growth's three.
  layout->addWidget(chart_, 3);

  auto* lists = new QHBoxLayout;
  surveys_ =
      MakeFigureList("surveys", {HistoryTimeColumn, HistorySizeColumn, HistoryChangeColumn}, this);
  lists->addWidget(surveys_, 2);

  auto* grew = new QVBoxLayout;
  auto* top = new QHBoxLayout;
  auto* title = new QLabel(QString::fromLatin1(GrowthHeading), this);
  QFont bold = font();
  bold.setBold(true);
  title->setFont(bold);
  top->addWidget(title);
  period_ = new QComboBox(this);
  period_->setObjectName(QStringLiteral("period"));
  for (const GrowthPeriod& period : GrowthPeriods)
    period_->addItem(QString::fromLatin1(period.text));
  title->setBuddy(period_);
  top->addWidget(period_, 1);
  grew->addLayout(top);
  growthHeading_ = new QLabel(this);
  growthHeading_->setObjectName(QStringLiteral("growthHeading"));
  growthHeading_->setTextFormat(Qt::PlainText);
  growthHeading_->setWordWrap(true);
  grew->addWidget(growthHeading_);
  growth_ = MakeFigureList(
      "growth", {GrowthNameColumn, GrowthBeforeColumn, GrowthAfterColumn, GrowthChangeColumn},
      this);
  grew->addWidget(growth_, 1);
  lists->addLayout(grew, 3);
  layout->addLayout(lists, 2);

  connect(period_, &QComboBox::currentIndexChanged, this, [this](int index) { showGrowth(index); });
}

void HistoryWindow::showView(const HistoryView& view, const RegionalSettings& settings) {
  view_ = view;
  setWindowTitle(ToQString(view.caption));
  heading_->setText(ToQString(view.heading));
  // The tool tip holds the whole heading, which the label may shorten in its middle.
  heading_->setToolTip(heading_->text());
  chart_->showValues(view.values, settings);
  const ListLines surveys = SurveyLines(view);
  ShowLines(surveys_, surveys);
  // The surveys' times are what their list is for: it keeps room to show them whole. They share
  // one pattern, so the first and the last stand for all.
  QStringList times;
  // With no surveys, the list keeps room only for its figure columns.
  if (!surveys.empty())
    times << ToQString(surveys.front().front()) << ToQString(surveys.back().front());
  KeepFirstColumnWhole(surveys_, times);
  // The combo's current index keeps the period the user chose across new views.
  showGrowth(period_->currentIndex());
}

void HistoryWindow::showGrowth(int period) {
  const GrowthShown growth = ShownGrowth(view_, period);
  growthHeading_->setText(ToQString(growth.heading));
  ShowLines(growth_, growth.lines);
}

}  // namespace tarnwick::ui
