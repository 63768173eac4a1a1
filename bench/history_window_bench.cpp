// Times the opening of the History window over the store TARNWICK_HISTORY names: the view read from
// the store (the folder's surveys, the list's texts, "What grew" for every period), then the Qt
// window made, filled and painted offscreen, each the median of several rounds. Prints one
// "name value unit" line per figure.
//
//   QT_QPA_PLATFORM=offscreen history_window_bench CAPTION [ROUNDS]
#include <QApplication>
#include <QPixmap>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "core/regional_settings.h"
#include "core/system_folders.h"
#include "history/time_text.h"
#include "platform/posix/posix_platform.h"
#include "ui/history_view.h"
#include "ui/qt/history_window.h"

using namespace tarnwick;
using namespace tarnwick::bench;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: history_window_bench CAPTION [ROUNDS]\n");
    return 2;
  }
  QApplication application(argc, argv);
  const std::string caption = argv[1];
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
  platform::PosixPlatform platform;
  ComputerInfo computer(platform);
  const ui::HistorySource source{platform, computer.Identification().LocalComputerName()};
  const RegionalSettings settings = ReadRegionalSettings(platform);

  std::vector<double> read, open;
  const std::clock_t cpuStart = std::clock();
  std::size_t surveys = 0;
  for (int round = 0; round < rounds; ++round) {
    const Clock::time_point start = Clock::now();
    const ui::HistoryView view = ui::ReadHistoryView(source, caption, settings, history::NowUtc());
    read.push_back(Milliseconds(start));
    if (view.failed) {
      std::fprintf(stderr, "history_window_bench: %s\n", view.heading.c_str());
      return 1;
    }
    surveys = view.surveys.size();
    ui::HistoryWindow window(0, platform, nullptr);
    window.showView(view, settings);
    window.resize(ui::HistoryWindow::DefaultWidth, ui::HistoryWindow::DefaultHeight);
    const QPixmap drawn = window.grab();  // lays out and paints every part, the chart included
    open.push_back(Milliseconds(start));
    if (drawn.isNull()) return 1;
  }
  const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC * 1000 / rounds;
  std::printf("surveys %zu\n", surveys);
  std::printf("read_view_median %.1f ms\n", Median(read));
  std::printf("open_window_median %.1f ms\n", Median(open));
  std::printf("cpu_per_opening %.1f ms\n", cpu);
  return 0;
}
