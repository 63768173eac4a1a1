// "map": a folder's map, as the window draws it, for a script or a report: the tiles as JSON,
// the picture as a PNG file.
#include <charconv>

#include "cli/command_support.h"
#include "cli/png_file.h"
#include "cli/progress.h"
#include "core/folder_map.h"
#include "core/size_text.h"
#include "ui/map_image.h"
#include "ui/map_layout.h"

namespace tarnwick::cli {

namespace {

constexpr ui::Size kDefaultMapSize{1280, 800};
// Past what a screen or a printed page shows; a picture this size is 200 MB of pixels already.
constexpr int kLargestMapSide = 8192;

// Splits at the first x or X and needs both sides to be whole numbers that fill their part.
// "1280x800" gives 1280 by 800, while "1280x800px", "x800", "0x5" and "9000x10" give nothing.
std::optional<ui::Size> ReadMapSize(const std::string& text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  ui::Size size;
  const char* end = text.data() + text.size();
  const auto width = std::from_chars(text.data(), text.data() + x, size.width);
  const auto height = std::from_chars(text.data() + x + 1, end, size.height);
  if (width.ec != std::errc() || width.ptr != text.data() + x || height.ec != std::errc() ||
      height.ptr != end || size.width < 1 || size.height < 1 || size.width > kLargestMapSide ||
      size.height > kLargestMapSide)
    return std::nullopt;
  return size;
}

const char* KindText(ui::TileKind kind) {
  switch (kind) {
    case ui::TileKind::Directory:
      return "directory";
    case ui::TileKind::File:
      return "file";
    case ui::TileKind::OtherFiles:
      return "files";
    case ui::TileKind::Small:
      return "small";
  }
  return "";
}

// The folder's bytes come from directory 0, or 0 for an empty map. Each tile is written with its
// pixel rectangle, its kind and its depth.
void WriteMapJson(std::ostream& out, const FolderMap& map, const ui::MapLayout& layout) {
  out << "{\n  \"folder\": " << JsonString(map.folder())
      << ",\n  \"bytes\": " << (map.empty() ? 0 : map.directory(0).bytes)
      << ",\n  \"width\": " << layout.size.width << ",\n  \"height\": " << layout.size.height
      << ",\n  \"tiles\": [";
  for (std::size_t t = 0; t < layout.tiles.size(); ++t) {
    const ui::MapTile& tile = layout.tiles[t];
    const ui::Rect r = tile.rect.pixels();
    out << (t == 0 ? "\n" : ",\n") << "    {\"path\": " << JsonString(ui::TilePath(map, tile))
        << ", \"name\": " << JsonString(ui::TileName(map, tile)) << ", \"kind\": \""
        << KindText(tile.kind) << "\", \"bytes\": " << tile.bytes << ", \"x\": " << r.left
        << ", \"y\": " << r.top << ", \"w\": " << r.width() << ", \"h\": " << r.height()
        << ", \"depth\": " << tile.depth << "}";
  }
  // An empty tile list closes the array on the same line; otherwise it closes on its own indented
  // line.
  out << (layout.tiles.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

}  // namespace

int RunMap(Context& context, const Arguments& arguments) {
  if (arguments.operands.size() != 1) return UsageError(context, "map", "name one directory");
  ui::Size size = kDefaultMapSize;
  if (const std::optional<std::string> text = arguments.value("--size")) {
    const std::optional<ui::Size> read = ReadMapSize(*text);
    if (!read)
      return UsageError(context, "map",
                        "--size takes WIDTHxHEIGHT, each from 1 to " +
                            std::to_string(kLargestMapSide) + ": " + *text);
    size = *read;
  }
  const std::string& path = arguments.operands.front();
  // Checked before the walk so that a path that is not a directory gets its own exit code instead
  // of an empty map.
  if (!DirectoryExists(context.platform, path)) {
    context.err << context.program << ": " << path << ": not a directory\n";
    return ExitNotADirectory;
  }
  ProgressLine progress(context.err, context.showProgress);
  progress.setLabel(path);
  WalkReport report;
  FolderMap map;
  WalkOptions options;
  options.progress = progress.progress();
  options.stop = context.stop;
  options.report = &report;
  options.map = &map;
  GetFolderSize(context.platform, path, true, options);
  // A stopped walk prints nothing to standard output, since the map would cover the directory only
  // in part.
  if (report.stopped) {
    context.err << context.program << ": stopped: " << path << " was measured only in part\n";
    return ExitStopped;
  }
  const ui::MapLayout layout = ui::LayOutMap(map, 0, size);
  // The picture is written before any text output. If writing fails, the command ends with
  // ExitReportFailed and prints neither the JSON nor the table.
  if (const std::optional<std::string> png = arguments.value("--png")) {
    const ui::MapColours colours(map, ui::MapColouring::ByKind, nullptr);
    const std::string bytes = PngBytes(ui::DrawMap(layout, colours));
    if (const platform::FileErrorCode error = WritePngFile(context.platform, *png, bytes)) {
      context.err << context.program << ": " << *png << ": " << IoErrorMessage(error)
                  << (error == 5 ? " (only a picture Tarnwick made is replaced)" : "") << "\n";
      return ExitReportFailed;
    }
  }
  // --json takes precedence over the table; with --png alone, standard output stays empty.
  if (arguments.has("--json")) {
    WriteMapJson(context.out, map, layout);
  } else if (!arguments.has("--png")) {
    // The directory's own tiles, largest first, as a table.
    const char separator = ReadRegionalSettings(context.platform).decimalSeparator;
    std::vector<TableRow> rows;
    // Starts after tile 0 and stops at the first tile whose depth is not 1, so only the run of
    // depth-1 tiles directly after the first tile becomes rows.
    for (std::size_t t = 1; t < layout.tiles.size() && layout.tiles[t].depth == 1; ++t) {
      const ui::MapTile& tile = layout.tiles[t];
      const ui::Rect r = tile.rect.pixels();
      rows.push_back({ui::TileName(map, tile), SizeToText(tile.bytes, separator),
                      std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                          std::to_string(r.width()) + "x" + std::to_string(r.height())});
    }
    context.out << path << "  (" << SizeToText(map.empty() ? 0 : map.directory(0).bytes, separator)
                << ")\n"
                << FormatTable({"Tile", "Size", "Place"}, rows);
  }
  // The left-out counts go to standard error only after all of standard output has been written.
  TellLeftOut(context, report);
  return ExitSuccess;
}

}  // namespace tarnwick::cli
