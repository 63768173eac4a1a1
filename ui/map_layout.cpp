#include "ui/map_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tarnwick::ui {

namespace {

// A directory narrower or lower than this is one tile: its tiles would be lines.
constexpr double kSmallestSplit = 3.0;
// The cushions' ridges: the view's directory this high, each level below this much lower, so
// that the nesting shows as the shading changes at every edge.
constexpr double kRidgeHeight = 0.5;
constexpr double kRidgeFactor = 0.75;

// The worse of the aspect ratios of the largest and the smallest area of a row of `sum` along
// a side of `side`.
double Worst(double sum, double largest, double smallest, double side) {
  const double side2 = side * side;
  const double sum2 = sum * sum;
  return std::max(side2 * largest / sum2, sum2 / (side2 * smallest));
}

// A parabolic ridge across [from, to] of the given height, added to a surface's coefficients.
void AddRidge(double from, double to, double height, float& s2, float& s1) {
  if (to <= from) return;
  s1 += static_cast<float>(4 * height * (to + from) / (to - from));
  s2 -= static_cast<float>(4 * height / (to - from));
}

void AddRidges(MapTile& tile, double height) {
  AddRidge(tile.rect.left, tile.rect.right, height, tile.sx2, tile.sx1);
  AddRidge(tile.rect.top, tile.rect.bottom, height, tile.sy2, tile.sy1);
}

struct Item {
  std::uint64_t bytes;
  TileKind kind;
  std::uint32_t index;  // a directory's or a file's
  std::uint64_t count;
};

// The tiles a directory's rectangle is split into, largest first, the small ones together.
void ItemsOf(const FolderMap& map, std::uint32_t directory, double area, std::vector<Item>& items) {
  const FolderMap::Directory& d = map.directory(directory);
  items.clear();
  for (auto child = map.childrenBegin(d); child != map.childrenEnd(d); ++child)
    items.push_back({map.directory(*child).bytes, TileKind::Directory, *child, 0});
  std::uint64_t listed = 0;
  for (const FolderMap::File* f = map.filesBegin(d); f != map.filesEnd(d); ++f) {
    const auto index = static_cast<std::uint32_t>(f - map.files().data());
    items.push_back({f->bytes, TileKind::File, index, 1});
    listed += f->bytes;
  }
  if (d.ownBytes > listed)
    items.push_back({d.ownBytes - listed, TileKind::OtherFiles, directory,
                     d.ownFileCount > d.fileCount ? d.ownFileCount - d.fileCount : 0});
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.bytes > b.bytes; });
  double total = 0;
  for (const Item& item : items) total += static_cast<double>(item.bytes);
  if (total <= 0) {
    items.clear();
    return;
  }
  const double scale = area / total;
  auto small = std::find_if(items.begin(), items.end(), [scale](const Item& item) {
    return static_cast<double>(item.bytes) * scale < kSmallestTileArea;
  });
  if (small != items.end()) {
    Item merged{0, TileKind::Small, directory, 0};
    for (auto it = small; it != items.end(); ++it) {
      merged.bytes += it->bytes;
      merged.count += it->kind == TileKind::Directory ? 1 : std::max<std::uint64_t>(it->count, 1);
    }
    items.erase(small, items.end());
    items.push_back(merged);
  }
}

// "(1 file)", "(412 files)"; built piece by piece, which also keeps GCC 12 from a false warning
// about the concatenation.
std::string CountText(std::uint64_t count, const char* one, const char* many) {
  std::string text = "(";
  text += std::to_string(count);
  text += count == 1 ? one : many;
  text += ')';
  return text;
}

}  // namespace

Rect MapRect::pixels() const {
  return {static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
          static_cast<int>(std::lround(right)), static_cast<int>(std::lround(bottom))};
}

std::vector<MapRect> Squarify(std::span<const double> sizes, const MapRect& within) {
  std::vector<MapRect> rects;
  Squarify(sizes, within, rects);
  return rects;
}

void Squarify(std::span<const double> sizes, const MapRect& within, std::vector<MapRect>& rects) {
  rects.assign(sizes.size(), MapRect{within.left, within.top, within.left, within.top});
  double remaining = std::accumulate(sizes.begin(), sizes.end(), 0.0);
  MapRect free = within;
  std::size_t i = 0;
  while (i < sizes.size() && remaining > 0) {
    const double width = free.width();
    const double height = free.height();
    const double side = std::min(width, height);
    if (side <= 0) break;
    const double scale = width * height / remaining;
    // A row lies along the shorter side: a column at the left of a wide rectangle.
    const bool column = width >= height;
    double rowSum = sizes[i] * scale;
    const double largest = rowSum;
    double worst = Worst(rowSum, largest, rowSum, side);
    std::size_t end = i + 1;
    for (; end < sizes.size(); ++end) {
      const double area = sizes[end] * scale;
      const double worse = Worst(rowSum + area, largest, area, side);
      if (worse > worst) break;
      rowSum += area;
      worst = worse;
    }
    double rowBytes = 0;
    for (std::size_t k = i; k < end; ++k) rowBytes += sizes[k];
    // The last row takes what is left, so that rounding leaves no strip uncovered.
    const bool last = end == sizes.size();
    const double thickness = last ? (column ? width : height) : rowSum / side;
    const double start = column ? free.top : free.left;
    const double stop = column ? free.bottom : free.right;
    const double across = column ? free.left : free.top;
    const double acrossEnd = last ? (column ? free.right : free.bottom) : across + thickness;
    double done = 0;
    double at = start;
    for (std::size_t k = i; k < end; ++k) {
      done += sizes[k];
      const double next = k + 1 == end ? stop : start + (stop - start) * (done / rowBytes);
      rects[k] =
          column ? MapRect{across, at, acrossEnd, next} : MapRect{at, across, next, acrossEnd};
      at = next;
    }
    (column ? free.left : free.top) = acrossEnd;
    remaining -= rowBytes;
    i = end;
  }
}

MapLayout LayOutMap(const FolderMap& map, std::uint32_t directory, Size size) {
  MapLayout layout;
  layout.size = size;
  if (map.empty() || size.width <= 0 || size.height <= 0) return layout;
  MapTile& top = layout.tiles.emplace_back();
  top.rect = {0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
  top.bytes = map.directory(directory).bytes;
  top.directory = directory;
  AddRidges(top, kRidgeHeight);
  // Reused from one directory to the next: most of the time goes to small directories.
  std::vector<double> sizes;
  std::vector<Item> items;
  std::vector<MapRect> rects;
  // Breadth first, so that the tiles of one directory lie side by side in the list.
  for (std::size_t t = 0; t < layout.tiles.size(); ++t) {
    const MapTile parent = layout.tiles[t];
    if (parent.kind != TileKind::Directory || parent.rect.width() < kSmallestSplit ||
        parent.rect.height() < kSmallestSplit)
      continue;
    ItemsOf(map, parent.directory, parent.rect.width() * parent.rect.height(), items);
    if (items.empty()) continue;
    sizes.clear();
    for (const Item& item : items) sizes.push_back(static_cast<double>(item.bytes));
    Squarify(sizes, parent.rect, rects);
    layout.tiles[t].firstChild = static_cast<std::uint32_t>(layout.tiles.size());
    layout.tiles[t].childCount = static_cast<std::uint32_t>(items.size());
    const double height = kRidgeHeight * std::pow(kRidgeFactor, parent.depth + 1);
    for (std::size_t k = 0; k < items.size(); ++k) {
      MapTile tile;
      tile.rect = rects[k];
      tile.bytes = items[k].bytes;
      tile.parent = static_cast<std::int32_t>(t);
      tile.depth = parent.depth + 1;
      tile.kind = items[k].kind;
      tile.directory = items[k].kind == TileKind::Directory ? items[k].index : parent.directory;
      tile.file = items[k].kind == TileKind::File ? items[k].index : 0;
      tile.count = items[k].count;
      tile.sx2 = parent.sx2;
      tile.sx1 = parent.sx1;
      tile.sy2 = parent.sy2;
      tile.sy1 = parent.sy1;
      AddRidges(tile, height);
      layout.tiles.push_back(tile);
    }
  }
  return layout;
}

int TileAt(const MapLayout& layout, Point point) {
  if (layout.tiles.empty() || !layout.tiles[0].rect.pixels().contains(point)) return -1;
  std::size_t at = 0;
  for (;;) {
    const MapTile& tile = layout.tiles[at];
    std::size_t found = at;
    for (std::uint32_t c = tile.firstChild; c < tile.firstChild + tile.childCount; ++c) {
      if (layout.tiles[c].rect.pixels().contains(point)) {
        found = c;
        break;
      }
    }
    if (found == at) return static_cast<int>(at);
    at = found;
  }
}

std::string TileName(const FolderMap& map, const MapTile& tile) {
  switch (tile.kind) {
    case TileKind::Directory:
      if (tile.directory == 0) return map.folder();
      return std::string(map.name(map.directory(tile.directory)));
    case TileKind::File:
      return std::string(map.name(map.files()[tile.file]));
    case TileKind::OtherFiles:
      return CountText(tile.count, " file", " files");
    case TileKind::Small:
      return CountText(tile.count, " small item", " small items");
  }
  return {};
}

std::string TilePath(const FolderMap& map, const MapTile& tile) {
  if (tile.kind == TileKind::File) return map.path(tile.directory, map.files()[tile.file]);
  return map.path(tile.directory);
}

std::uint32_t TileFolder(const MapTile& tile) { return tile.directory; }

}  // namespace tarnwick::ui
