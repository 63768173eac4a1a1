/*
 * Turns a laid-out folder map into a picture. Each tile gets a colour: by kind, from the group its
 * lower-case file extension falls in, or by change, from each directory's size compared with an
 * earlier survey. The colour is then shaded pixel by pixel as a cushion lit from the upper left.
 * MapColours is built once from the map; when colouring by change, it walks the directories in
 * order to derive each one's path and colour. DrawMap then asks it for each leaf tile's colour.
 * The legend is read from the same tables as the colours, so the two always agree.
 */
#include "ui/map_image.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace tarnwick::ui {

namespace {

// A colour of the map with the legend's text for it, by kind of file or by change.
template <typename Key>
struct Colouring {
  Key key;
  Rgb colour;
  const char* text;
};

// Several is the last entry, so ColourOf falls back to its grey for any group the table lacks; the
// order here is also the legend's order.
constexpr std::array<Colouring<FileGroup>, 7> kGroups{{
    {FileGroup::Documents, {78, 121, 200}, "Documents"},
    {FileGroup::Pictures, {89, 171, 79}, "Pictures"},
    {FileGroup::VideoAndAudio, {176, 110, 190}, "Video and audio"},
    {FileGroup::Archives, {236, 150, 50}, "Archives and disk images"},
    {FileGroup::Programs, {220, 80, 80}, "Programs and libraries"},
    {FileGroup::Other, {90, 180, 175}, "Other files"},
    {FileGroup::Several, {160, 160, 160}, "Several files"},
}};

// Unchanged is last: it is the fallback colour and the grey that every growing or shrinking tint
// is blended from.
constexpr std::array<Colouring<SizeChange>, 4> kChanges{{
    {SizeChange::Growing, {230, 80, 40}, "Growing"},
    {SizeChange::Shrinking, {50, 110, 230}, "Shrinking"},
    {SizeChange::New, {240, 200, 40}, "New"},
    {SizeChange::Unchanged, {165, 165, 165}, "Unchanged"},
}};

struct Extensions {
  FileGroup group;
  std::array<std::string_view, 28> names;  // lower case, unused places empty
};

// The common extensions of each group; anything else is an other file.
constexpr std::array<Extensions, 5> kExtensions{{
    {FileGroup::Documents,
     {"pdf", "doc", "docx", "odt",  "rtf",  "txt",  "md",    "tex",    "xls", "xlsx",
      "ods", "csv", "ppt",  "pptx", "odp",  "epub", "html",  "htm",    "xml", "json",
      "rst", "ps",  "dvi",  "chm",  "info", "man",  "pages", "numbers"}},
    {FileGroup::Pictures,
     {"jpg",  "jpeg", "png",  "gif", "bmp", "tif", "tiff", "svg", "svgz", "webp",
      "heic", "ico",  "icns", "raw", "cr2", "nef", "psd",  "xcf", "xpm",  "avif",
      "jxl",  "dng",  "eps",  "pcx", "tga", "xbm", "exr",  "hdr"}},
    {FileGroup::VideoAndAudio,
     {"mp4",  "mkv",  "avi", "mov", "wmv", "webm", "flv", "m4v", "mpg", "mpeg",
      "mp3",  "flac", "wav", "ogg", "oga", "opus", "m4a", "aac", "wma", "mid",
      "midi", "aiff", "ts",  "3gp", "vob", "ogv",  "mka", "au"}},
    {FileGroup::Archives,
     {"zip",  "7z",  "rar", "tar", "gz",  "tgz", "bz2",      "xz",   "zst",  "lz",
      "lzma", "z",   "cab", "iso", "img", "dmg", "vhd",      "vhdx", "vmdk", "qcow2",
      "vdi",  "deb", "rpm", "apk", "jar", "war", "squashfs", "wim"}},
    {FileGroup::Programs,
     {"exe", "dll",   "so",    "sys",  "ocx", "drv", "com", "msi", "a",   "lib",
      "o",   "obj",   "class", "pyc",  "pyd", "elf", "bin", "cpl", "scr", "efi",
      "ko",  "dylib", "node",  "wasm", "mui", "ax",  "bpl", "out"}},
}};

// Returns empty when there is no dot, when the dot is the first character (".bashrc") or when it
// is the last ("notes."), so such names fall to Other. rfind takes only the last part: "a.tar.GZ"
// gives "gz". The cast to unsigned char keeps tolower defined for bytes above 127.
std::string LowerExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return {};
  std::string extension(name.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// Empty text is not all digits, so a name without an extension never passes the versioned-library
// test.
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// share 0 gives `from`, 1 gives `to`. The uint8 operands promote to int, so a falling channel
// works: 165 towards 50 at 0.5 is 165 - 57.5 = 107.5, which lround makes 108.
Rgb Blend(Rgb from, Rgb to, double share) {
  const auto mix = [share](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * share));
  };
  return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)};
}

// The colour of `key` in `table`; the table's last colour for a key it lacks.
template <typename Key, std::size_t N>
Rgb ColourOf(const std::array<Colouring<Key>, N>& table, Key key) {
  // A linear scan over at most seven entries.
  for (const Colouring<Key>& entry : table)
    if (entry.key == key) return entry.colour;
  return table.back().colour;
}

template <typename Key, std::size_t N>
std::vector<LegendEntry> LegendOf(const std::array<Colouring<Key>, N>& table) {
  std::vector<LegendEntry> legend;
  for (const Colouring<Key>& entry : table) legend.push_back({entry.colour, entry.text});
  return legend;
}

Rgb GroupColour(FileGroup group) { return ColourOf(kGroups, group); }

Rgb ChangeColour(SizeChange change) { return ColourOf(kChanges, change); }

// Growing or shrinking by `ratio`, fuller the larger the change: a tree of twice (or half) its
// earlier size is in the full colour.
Rgb ChangeColour(SizeChange change, double ratio) {
  // The share is |log2 ratio| clamped to [0.25, 1]. A ratio of 2 or 0.5 gives 1, the full colour.
  // A ratio of 1.1 gives about 0.14, raised to 0.25 so that every counted change shows. A ratio of
  // 4 gives 2, capped at 1. The max with 1e-9 keeps log2 away from zero for a tree that shrank to
  // nothing; that case clamps to 1.
  const double share = std::clamp(std::abs(std::log2(std::max(ratio, 1e-9))), 0.25, 1.0);
  return Blend(ChangeColour(SizeChange::Unchanged), ChangeColour(change), share);
}

Rgb ChangeColour(std::optional<std::uint64_t> earlier, std::uint64_t now) {
  const SizeChange change = ChangeOf(earlier, now);
  if (change != SizeChange::Growing && change != SizeChange::Shrinking) return ChangeColour(change);
  // Only Growing or Shrinking reach here, and `earlier` is then set. An earlier size of 0 can only
  // be growth, so it is treated as a doubling (full colour) instead of dividing by zero.
  return ChangeColour(
      change, *earlier == 0 ? 2.0 : static_cast<double>(now) / static_cast<double>(*earlier));
}

// The light falls from the upper left, mostly from above (van Wijk and van de Wetering's).
constexpr double kLightX = -1.0 / 10.247;
// The three divide by 10.247, about sqrt(1 + 4 + 100), so the light vector has unit length and its
// dot product with a normal, divided by the normal's length, is the cosine.
constexpr double kLightY = -2.0 / 10.247;
constexpr double kLightZ = 10.0 / 10.247;
// Ambient and diffuse add up to 1: a pixel facing the light gets its full colour, and one facing
// away still gets 16 percent.
constexpr double kAmbient = 0.16;
constexpr double kDiffuse = 0.84;

}  // namespace

// The versioned-library test comes first because digit extensions are in no table. For
// "libz.so.1.3" the extension is "3", which is all digits, and ".so." is in the name, so the
// result is Programs. Otherwise the first group listing the extension wins.
FileGroup GroupOfName(std::string_view name) {
  std::string extension = LowerExtension(name);
  // A versioned shared library: libz.so.1.3, libstdc++.so.6.
  if (AllDigits(extension) && name.find(".so.") != std::string_view::npos)
    return FileGroup::Programs;
  if (extension.empty()) return FileGroup::Other;
  for (const Extensions& group : kExtensions)
    for (std::string_view known : group.names)
      if (extension == known) return group.group;
  return FileGroup::Other;
}

// With an earlier size of 1000, a now of 1010 differs by 10 ≤ 1000 × 0.01 and counts as Unchanged,
// while 1011 is Growing. Earlier 0 and now 0 is Unchanged; no earlier size at all is New.
SizeChange ChangeOf(std::optional<std::uint64_t> earlier, std::uint64_t now) {
  if (!earlier) return SizeChange::New;
  const double before = static_cast<double>(*earlier);
  const double difference = static_cast<double>(now) - before;
  if (std::abs(difference) <= before * kUnchangedShare) return SizeChange::Unchanged;
  return difference > 0 ? SizeChange::Growing : SizeChange::Shrinking;
}

std::vector<LegendEntry> MapLegend(MapColouring colouring) {
  return colouring == MapColouring::ByChange ? LegendOf(kChanges) : LegendOf(kGroups);
}

MapColours::MapColours(const FolderMap& map, MapColouring colouring, const EarlierSizes* earlier)
    : map_(map), colouring_(earlier ? colouring : MapColouring::ByKind) {
  if (colouring_ != MapColouring::ByChange) return;
  // A directory's parent comes before it, so each path is its parent's and one name.
  const std::vector<FolderMap::Directory>& all = map.directories();
  // paths[0] stays "", the key EarlierSizes uses for the folder itself.
  std::vector<std::string> paths(all.size());
  directories_.resize(all.size());
  for (std::size_t d = 0; d < all.size(); ++d) {
    if (d != 0) {
      const std::string& above = paths[all[d].parent];
      // A child of the folder gets its bare name, and deeper ones get the parent's path, the
      // delimiter and the name.
      paths[d] = above.empty() ? std::string(map.name(all[d]))
                               : above + map.delimiter() + std::string(map.name(all[d]));
    }
    const auto found = earlier->bytes.find(paths[d]);
    if (found != earlier->bytes.end()) {
      directories_[d] = ChangeColour(found->second, all[d].bytes);
    } else if (earlier->recordedFrom == 0) {
      directories_[d] = ChangeColour(SizeChange::New);
    } else if (all[d].bytes >= earlier->recordedFrom) {
      // It was below what was recorded, if it was there at all.
      directories_[d] =
          ChangeColour(SizeChange::Growing, static_cast<double>(all[d].bytes) /
                                                static_cast<double>(earlier->recordedFrom));
    } else {
      // Too small to have been recorded, the directory copies its parent's colour, which is
      // already set because a parent's index is lower. With a threshold of 100 MB, a directory now
      // 110 MB takes the branch above with ratio 1.1 (a quarter tint), and one now 300 MB gets
      // ratio 3 (full colour).
      directories_[d] = d == 0 ? ChangeColour(SizeChange::Unchanged) : directories_[all[d].parent];
    }
  }
}

Rgb MapColours::of(const MapTile& tile) const {
  // Sizes are known of directories only: a file is coloured by the change of its directory.
  if (colouring_ == MapColouring::ByChange) return directories_[tile.directory];
  switch (tile.kind) {
    case TileKind::File:
      // By kind, only a single file's name chooses a group; every other kind of tile is grey as
      // Several.
      return GroupColour(GroupOfName(map_.name(map_.files()[tile.file])));
    default:
      return GroupColour(FileGroup::Several);
  }
}

RgbaPicture DrawMap(const MapLayout& layout, const MapColours& colours) {
  // Starts opaque black. Only leaf tiles are drawn, since a parent lies wholly under its children.
  // Each tile's rounded pixel rectangle is clipped to the picture.
  RgbaPicture picture(layout.size.width, layout.size.height, OpaquePixel({0, 0, 0}));
  std::uint32_t* const data = picture.data();
  // The slope of the cushion across each column and each row of a tile, worked out once per
  // column and row: a pixel then costs one square root.
  std::vector<float> columns(static_cast<std::size_t>(std::max(layout.size.width, 0)));
  for (std::size_t t = 0; t < layout.tiles.size(); ++t) {
    if (!layout.leaf(t)) continue;
    const MapTile& tile = layout.tiles[t];
    const Rect pixels = tile.rect.pixels();
    const int left = std::max(pixels.left, 0);
    const int right = std::min(pixels.right, layout.size.width);
    const int top = std::max(pixels.top, 0);
    const int bottom = std::min(pixels.bottom, layout.size.height);
    if (left >= right || top >= bottom) continue;
    const Rgb colour = colours.of(tile);
    for (int x = left; x < right; ++x)
      columns[static_cast<std::size_t>(x)] = -(2 * tile.sx2 * (x + 0.5f) + tile.sx1);
    for (int y = top; y < bottom; ++y) {
      const float ny = -(2 * tile.sy2 * (y + 0.5f) + tile.sy1);
      // The y and z parts of the dot product with the light, which are the same along the row; the
      // unnormalised normal is (nx, ny, 1).
      const float lit = ny * static_cast<float>(kLightY) + static_cast<float>(kLightZ);
      // ny² plus the 1 from the normal's z part, leaving only nx² to add per pixel.
      const float ny2 = ny * ny + 1.0f;
      std::uint32_t* row = data + static_cast<std::size_t>(y) * layout.size.width;
      for (int x = left; x < right; ++x) {
        const float nx = columns[static_cast<std::size_t>(x)];
        const float cosine = (nx * static_cast<float>(kLightX) + lit) / std::sqrt(nx * nx + ny2);
        // The light in 256ths, at most 256.
        const auto light = static_cast<std::uint32_t>(
            256.0f * (static_cast<float>(kAmbient) +
                      static_cast<float>(kDiffuse) * std::max(0.0f, cosine)) +
            0.5f);
        // Packed as 0xAARRGGBB with full alpha. Each channel is scaled by light/256 and capped at
        // 255: red 200 under light 128 becomes 100.
        row[x] = 0xFF000000u | (std::min<std::uint32_t>(colour.red * light >> 8, 255) << 16) |
                 (std::min<std::uint32_t>(colour.green * light >> 8, 255) << 8) |
                 std::min<std::uint32_t>(colour.blue * light >> 8, 255);
      }
    }
  }
  return picture;
}

}  // namespace tarnwick::ui
