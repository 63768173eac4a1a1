// The map's picture: each tile in its colour, shaded as a cushion (van Wijk and van de
// Wetering), on the same 32-bit pictures as the balloons' shadows; and the colours, by kind of
// file or by change since an earlier survey, with their legend.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/folder_map.h"
#include "ui/map_layout.h"
#include "ui/shadow.h"

namespace tarnwick::ui {

enum class MapColouring { ByKind, ByChange };

// The groups of files by their extension.
enum class FileGroup : std::uint8_t {
  Documents,
  Pictures,
  VideoAndAudio,
  Archives,
  Programs,
  Other,
  Several,  // a tile of several files, or a directory too small to split
};

FileGroup GroupOfName(std::string_view name);

enum class SizeChange : std::uint8_t { Growing, Shrinking, New, Unchanged };

// Within this share of its earlier size a directory counts as unchanged.
inline constexpr double kUnchangedShare = 0.01;

SizeChange ChangeOf(std::optional<std::uint64_t> earlier, std::uint64_t now);

// An earlier survey's directory sizes.
struct EarlierSizes {
  // By path beneath the folder (names with the map's delimiter between them, "" for the folder).
  std::unordered_map<std::string, std::uint64_t> bytes;
  // The survey recorded only the directories of this size or more (0: every one). A directory
  // missing from `bytes` that is this size now grew past it; a smaller one may have been there,
  // too small to be recorded, and is coloured as the nearest recorded directory above it.
  std::uint64_t recordedFrom = 0;
  std::int64_t time = 0;  // of the earlier survey, in seconds since 1970 UTC
};

struct LegendEntry {
  Rgb colour;
  std::string text;
  friend bool operator==(const LegendEntry&, const LegendEntry&) = default;
};

std::vector<LegendEntry> MapLegend(MapColouring colouring);

// Every tile's colour, worked out once per map and colouring.
class MapColours {
 public:
  // By change needs `earlier`; without it, or by kind, the colours are by kind.
  MapColours(const FolderMap& map, MapColouring colouring, const EarlierSizes* earlier);
  MapColouring colouring() const { return colouring_; }
  Rgb of(const MapTile& tile) const;

 private:
  const FolderMap& map_;
  MapColouring colouring_;
  std::vector<Rgb> directories_;  // by change: each directory's colour
};

// Every tile that has no tiles of its own, shaded; the picture has the layout's size.
RgbaPicture DrawMap(const MapLayout& layout, const MapColours& colours);

}  // namespace tarnwick::ui
