// Times the map of a folder after its survey: the walk with and without the map's record, then
// the layout and the picture at a window's size, each the median of several rounds; and tells
// what the map keeps in memory. Prints one "name value unit" line per figure.
//
//   map_bench DIR [WIDTHxHEIGHT] [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "core/folder_map.h"
#include "core/folder_size.h"
#include "ui/map_image.h"
#include "ui/map_layout.h"

using namespace tarnwick;
using namespace tarnwick::bench;

namespace {

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: map_bench DIR [WIDTHxHEIGHT] [ROUNDS]\n");
    return 2;
  }
  const std::string folder = argv[1];
  ui::Size size{1920, 1080};
  if (argc > 2) std::sscanf(argv[2], "%dx%d", &size.width, &size.height);
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  auto platform = platform::makeSystemPlatform();

  // The walk's cost of the map's record: the same walk of the same (cached) tree, alternating.
  std::vector<double> plain, mapped, plainCpu, mappedCpu;
  FolderMap map;
  for (int round = 0; round < rounds; ++round) {
    for (const bool withMap : {false, true}) {
      WalkOptions options;
      FolderMap made;
      // Both through the survey's record of directories, as "Get Data" walks.
      LargestItems largest;
      options.largest = &largest;
      options.map = withMap ? &made : nullptr;
      const double cpu = CpuSeconds();
      const Clock::time_point start = Clock::now();
      GetFolderSize(*platform, folder, true, options);
      (withMap ? mapped : plain).push_back(Milliseconds(start));
      (withMap ? mappedCpu : plainCpu).push_back((CpuSeconds() - cpu) * 1000);
      if (withMap) map = std::move(made);
    }
  }
  std::printf("walk %.1f ms\nwalk_with_map %.1f ms\n", Median(plain), Median(mapped));
  std::printf("walk_cpu %.1f ms\nwalk_with_map_cpu %.1f ms\n", Median(plainCpu), Median(mappedCpu));
  std::printf("directories %zu\nfiles_kept %zu\nmap_memory %.2f MB\n", map.directories().size(),
              map.files().size(), static_cast<double>(map.memoryBytes()) / (1 << 20));

  // Processor time besides the wall time: on a loaded machine the wall time is mostly waiting.
  std::vector<double> layout, image, layoutCpu, imageCpu;
  std::size_t tiles = 0;
  const ui::MapColours colours(map, ui::MapColouring::ByKind, nullptr);
  for (int round = 0; round < rounds; ++round) {
    double cpu = CpuSeconds();
    Clock::time_point start = Clock::now();
    const ui::MapLayout laid = ui::LayOutMap(map, 0, size);
    layout.push_back(Milliseconds(start));
    layoutCpu.push_back((CpuSeconds() - cpu) * 1000);
    cpu = CpuSeconds();
    start = Clock::now();
    const ui::RgbaPicture picture = ui::DrawMap(laid, colours);
    image.push_back(Milliseconds(start));
    imageCpu.push_back((CpuSeconds() - cpu) * 1000);
    tiles = laid.tiles.size();
  }
  std::printf("size %dx%d\ntiles %zu\nlayout %.1f ms\nimage %.1f ms\nlayout_and_image %.1f ms\n",
              size.width, size.height, tiles, Median(layout), Median(image),
              Median(layout) + Median(image));
  std::printf("layout_cpu %.1f ms\nimage_cpu %.1f ms\nlayout_and_image_cpu %.1f ms\n",
              Median(layoutCpu), Median(imageCpu), Median(layoutCpu) + Median(imageCpu));
  return 0;
}
