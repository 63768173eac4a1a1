// The map of a folder as rectangles: a squarified treemap (Bruls, Huizing and van Wijk), each
// directory's rectangle split among its subdirectories, its largest files and one tile for the
// rest of its files, every tile's area in proportion to its bytes. Tiles too small to see are
// merged into one; a directory too small to split is one tile.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/folder_map.h"
#include "ui/geometry.h"

namespace tarnwick::ui {

// Edges in pixels, right and bottom just past the tile, as doubles: neighbours share an edge
// exactly, so the pixels they round to neither overlap nor leave a gap.
struct MapRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  Rect pixels() const;
};

enum class TileKind : std::uint8_t {
  Directory,   // a directory, split into its tiles where it is large enough
  File,        // one of a directory's largest files
  OtherFiles,  // the rest of a directory's files
  Small,       // tiles of one directory too small to draw, together
};

struct MapTile {
  MapRect rect;
  std::uint64_t bytes = 0;
  std::int32_t parent = -1;  // the tile it lies in; -1 for the view's directory
  std::uint32_t firstChild = 0;
  std::uint32_t childCount = 0;
  std::uint32_t depth = 0;  // 0 for the view's directory
  TileKind kind = TileKind::Directory;
  std::uint32_t directory = 0;  // the directory itself, or the directory the tile lies in
  std::uint32_t file = 0;       // a File tile's index in the map's files
  std::uint64_t count = 0;      // the files of OtherFiles, the items of Small
  // The cushion over the tile: height = sx2 x^2 + sx1 x + sy2 y^2 + sy1 y (van Wijk and van de
  // Wetering), the ridges of every tile it lies in added.
  float sx2 = 0, sx1 = 0, sy2 = 0, sy1 = 0;
};

struct MapLayout {
  Size size;
  std::vector<MapTile> tiles;  // tiles[0] is the view's directory, the whole picture
  bool leaf(std::size_t tile) const { return tiles[tile].childCount == 0; }
};

// A tile's area below this many pixels is merged with the others that small.
inline constexpr double kSmallestTileArea = 4.0;

// The rectangles of `sizes` (largest first, none zero) filling `within`, rows laid along its
// shorter side as long as they make the worst aspect ratio of the row no worse.
std::vector<MapRect> Squarify(std::span<const double> sizes, const MapRect& within);
// The same into `rects`, whose room is reused.
void Squarify(std::span<const double> sizes, const MapRect& within, std::vector<MapRect>& rects);

// The map of `directory` (0: the whole folder) in a picture of `size`.
MapLayout LayOutMap(const FolderMap& map, std::uint32_t directory, Size size);

// The deepest tile at the point, -1 outside the picture.
int TileAt(const MapLayout& layout, Point point);

// What a tile is called on the map: a directory's or file's name, "(412 files)" for the rest of a
// directory's files, "(37 small items)".
std::string TileName(const FolderMap& map, const MapTile& tile);

// The tile's full path: a directory's own, a file's, and for the rest or the small items their
// directory's.
std::string TilePath(const FolderMap& map, const MapTile& tile);

// The directory whose folder a double-click on the tile opens: a directory itself, else the
// directory it lies in.
std::uint32_t TileFolder(const MapTile& tile);

}  // namespace tarnwick::ui
