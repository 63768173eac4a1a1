/*
 * Holds one folder map window's state: the shown directory, the selected tile, the colouring and a
 * pending click. It builds the layout, colours, picture and labels only when asked, caching each
 * in an optional. Moving (goTo, goUp), resizing and replacing the map clear the caches through
 * invalidate, and the next call to layout(), picture() or labels() rebuilds what is missing;
 * labels() calls picture() first because PlaceLabels needs the colours that creates. A single
 * click is held by released() and acted on later by waited(), unless doubleClicked() drops it
 * first. Arrow keys move the selection among the shown directory's own tiles.
 */
#include "ui/map_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/size_text.h"

namespace tarnwick::ui {

namespace {

// Room left around a label inside its tile.
constexpr int kLabelMargin = 2;

// Weighs the channels 299, 587 and 114 per thousand, so 150000 is a brightness of 150 out of 255.
// White gives 255000 and is light; pure red gives 76245 and is not.
bool IsLight(Rgb c) { return 299 * c.red + 587 * c.green + 114 * c.blue > 150000; }

}  // namespace

bool OffersMap(const FolderList& list, std::size_t row) {
  // A row past the end offers nothing; a row offers a map only when it is checked, has sub-items
  // and has a map.
  if (row >= list.rows().size()) return false;
  const FolderRow& shown = list.rows()[row];
  return shown.Checked && !shown.SubItems.empty() && list.map(row) != nullptr;
}

std::string MapCaption(const std::string& rowCaption) { return "Map: " + rowCaption; }

std::vector<MapLabel> PlaceLabels(const MapLayout& layout, const FolderMap& map,
                                  const MapColours& colours,
                                  const std::function<Size(const std::string&)>& measure) {
  std::vector<MapLabel> labels;
  if (layout.tiles.empty()) return labels;
  // Children come after their parent, so from the end every tile knows whether one inside it is
  // labelled before its own turn. The view's directory itself is never labelled: the breadcrumb
  // names it.
  std::vector<bool> inside(layout.tiles.size(), false);
  // A tile lower than a line of text holds no name: on a big map that is nearly every tile, and
  // none of those is measured.
  const int line = measure("Ag").height + 2 * kLabelMargin;
  // Runs from the last tile down to 1, skipping tile 0.
  for (std::size_t t = layout.tiles.size(); t-- > 1;) {
    const MapTile& tile = layout.tiles[t];
    // A tile with a labelled tile inside it gets no label, so deeper names win over the
    // directories around them.
    bool labelled = inside[t];
    const Rect pixels = tile.rect.pixels();
    // The cheap size checks come before measuring, which is the costly call.
    if (!labelled && pixels.height() >= line && pixels.width() > 2 * kLabelMargin) {
      const std::string text = TileName(map, tile);
      const Size size = measure(text);
      if (size.width + 2 * kLabelMargin <= pixels.width() &&
          size.height + 2 * kLabelMargin <= pixels.height()) {
        const int left = pixels.left + (pixels.width() - size.width) / 2;
        const int top = pixels.top + (pixels.height() - size.height) / 2;
        labels.push_back(
            {Rect::fromSize(left, top, size.width, size.height), text, IsLight(colours.of(tile))});
        labelled = true;
      }
    }
    // Because a parent has a lower index and is visited later, this passes the mark up through
    // every level.
    if (labelled && tile.parent >= 0) inside[static_cast<std::size_t>(tile.parent)] = true;
  }
  return labels;
}

MapView::MapView(std::shared_ptr<const FolderMap> map, std::optional<EarlierSizes> earlier,
                 char decimalSeparator)
    : map_(std::move(map)), earlier_(std::move(earlier)), decimalSeparator_(decimalSeparator) {
  // Colouring starts by change whenever earlier sizes were given.
  if (earlier_) colouring_ = MapColouring::ByChange;
}

void MapView::replaceMap(std::shared_ptr<const FolderMap> map,
                         std::optional<EarlierSizes> earlier) {
  // Saves the names from the folder down to the shown directory, because directory indexes in the
  // new map need not match the old ones.
  std::vector<std::string> way;
  for (std::uint32_t d : map_->chain(directory_))
    if (d != 0) way.emplace_back(map_->name(map_->directory(d)));
  const bool hadEarlier = earlier_.has_value();
  const bool byChange = colouring_ == MapColouring::ByChange;
  map_ = std::move(map);
  earlier_ = std::move(earlier);
  // A user's choice of colours by kind stays; a first earlier survey shows what changed, as a
  // window opened now would.
  colouring_ =
      earlier_ && (byChange || !hadEarlier) ? MapColouring::ByChange : MapColouring::ByKind;
  directory_ = 0;
  for (const std::string& name : way) {
    const FolderMap::Directory& here = map_->directory(directory_);
    const auto next =
        std::find_if(map_->childrenBegin(here), map_->childrenEnd(here),
                     [&](std::uint32_t c) { return map_->name(map_->directory(c)) == name; });
    // Stops at the first name the new map lacks, so the view shows the deepest directory of the
    // old path that still exists.
    if (next == map_->childrenEnd(here)) break;
    directory_ = *next;
  }
  selected_ = -1;
  waitingClick_.reset();
  // MapColours holds a reference to the map, so it must be rebuilt for the new one.
  colours_.reset();
  invalidate();
}

void MapView::invalidate() {
  // colours_ is kept: it depends only on the map and the colouring, not on the size or the shown
  // directory.
  layout_.reset();
  picture_.reset();
  labels_.reset();
}

void MapView::resize(Size size) {
  if (size == size_) return;
  size_ = size;
  selected_ = -1;
  invalidate();
}

void MapView::setColouring(MapColouring colouring) {
  // Asking for change colours without earlier sizes gives colours by kind. The layout is kept,
  // since only the colours differ.
  if (colouring == MapColouring::ByChange && !earlier_) colouring = MapColouring::ByKind;
  if (colouring == colouring_) return;
  colouring_ = colouring;
  colours_.reset();
  picture_.reset();
  labels_.reset();
}

MapColouring MapView::colouring() const { return colouring_; }

const MapLayout& MapView::layout() {
  if (!layout_) layout_ = LayOutMap(*map_, directory_, size_);
  return *layout_;
}

const RgbaPicture& MapView::picture() {
  if (!colours_) colours_.emplace(*map_, colouring_, earlier_ ? &*earlier_ : nullptr);
  if (!picture_) picture_ = DrawMap(layout(), *colours_);
  return *picture_;
}

const std::vector<MapLabel>& MapView::labels(
    const std::function<Size(const std::string&)>& measure) {
  picture();
  // Placed once per picture, and again only when the window's font is another.
  const Size line = measure("Ag");
  if (!labels_ || line != labelsLine_) {
    labels_ = PlaceLabels(layout(), *map_, *colours_, measure);
    labelsLine_ = line;
  }
  return *labels_;
}

std::vector<MapView::Crumb> MapView::breadcrumb() const {
  std::vector<Crumb> crumbs;
  for (std::uint32_t d : map_->chain(directory_))
    crumbs.push_back({d == 0 ? map_->folder() : std::string(map_->name(map_->directory(d))), d});
  return crumbs;
}

void MapView::goTo(std::uint32_t directory) {
  // An index out of range, or the directory already shown, changes nothing and keeps the caches.
  if (directory >= map_->directories().size() || directory == directory_) return;
  directory_ = directory;
  selected_ = -1;
  invalidate();
}

bool MapView::goUp() {
  if (directory_ == 0) return false;
  const std::uint32_t from = directory_;
  goTo(map_->directory(directory_).parent);
  // Coming back up, the directory left is the one the keys hold.
  const MapLayout& tiles = layout();
  if (!tiles.tiles.empty()) {
    const MapTile& top = tiles.tiles[0];
    for (std::uint32_t c = top.firstChild; c < top.firstChild + top.childCount; ++c)
      if (tiles.tiles[c].kind == TileKind::Directory && tiles.tiles[c].directory == from)
        selected_ = static_cast<int>(c);
  }
  return true;
}

int MapView::tileAt(Point point) { return TileAt(layout(), point); }

std::string MapView::tileText(int tile) {
  if (tile < 0) return {};
  const MapTile& t = layout().tiles[static_cast<std::size_t>(tile)];
  std::string text = TilePath(*map_, t);
  if (t.kind == TileKind::OtherFiles || t.kind == TileKind::Small)
    text += "  " + TileName(*map_, t);
  // For example, the path, "  (412 files)" for the rest of a directory's files, then the size in
  // brackets.
  return text + "  (" + SizeToText(t.bytes, decimalSeparator_) + ")";
}

// The shown directory's own tile at the point: the tile of depth 1 the deepest one lies in.
int MapView::ownTileAt(Point point) {
  int tile = tileAt(point);
  const MapLayout& tiles = layout();
  // Climbs parents until depth 1; -1 (outside) and 0 (the shown directory) are returned unchanged.
  while (tile > 0 && tiles.tiles[static_cast<std::size_t>(tile)].depth > 1)
    tile = tiles.tiles[static_cast<std::size_t>(tile)].parent;
  return tile;
}

bool MapView::click(Point point) {
  const int tile = ownTileAt(point);
  // Outside the picture or on the shown directory itself, nothing happens.
  if (tile <= 0) return false;
  const MapTile& t = layout().tiles[static_cast<std::size_t>(tile)];
  // A file has nothing further down to show: the keys hold it instead.
  if (t.kind != TileKind::Directory) {
    // Clicking the already selected file tile returns false, since nothing changed.
    if (selected_ == tile) return false;
    selected_ = tile;
    return true;
  }
  goTo(t.directory);
  return true;
}

std::optional<std::string> MapView::folderAt(Point point) {
  // Unlike click, this takes the deepest tile, so a double-click opens the innermost directory
  // under the pointer.
  const int tile = tileAt(point);
  if (tile < 0) return std::nullopt;
  return map_->path(TileFolder(layout().tiles[static_cast<std::size_t>(tile)]));
}

bool MapView::released(Point point) {
  // Swallows the release that ends a double-click, so it is not stored as a new click.
  if (doubleClicked_) {
    doubleClicked_ = false;
    return false;
  }
  waitingClick_ = point;
  return true;
}

bool MapView::waited() {
  if (!waitingClick_) return false;
  const Point point = *waitingClick_;
  waitingClick_.reset();
  // Plays the stored click once and clears it.
  return click(point);
}

std::optional<std::string> MapView::doubleClicked(Point point) {
  // Dropping the pending click keeps the first click of a double-click from also navigating.
  waitingClick_.reset();
  doubleClicked_ = true;
  return folderAt(point);
}

bool MapView::key(MapKey key, const std::function<void(const std::string&)>& open) {
  const MapLayout& tiles = layout();
  if (tiles.tiles.empty()) return false;
  // Back works even with nothing selected.
  if (key == MapKey::Back) return goUp();
  if (key == MapKey::Enter) {
    if (selected_ < 0) return false;
    // Opening leaves the view unchanged, so the result is false even when a folder is opened.
    if (open) open(map_->path(TileFolder(tiles.tiles[static_cast<std::size_t>(selected_)])));
    return false;
  }
  const MapTile& top = tiles.tiles[0];
  if (top.childCount == 0) return false;
  if (selected_ < 0) {
    // The first arrow press selects the first child, the largest tile, since items are sorted
    // largest first.
    selected_ = static_cast<int>(top.firstChild);
    return true;
  }
  // The nearest tile whose centre lies that way, a step across the way counting double.
  const MapRect& from = tiles.tiles[static_cast<std::size_t>(selected_)].rect;
  const double fx = (from.left + from.right) / 2;
  const double fy = (from.top + from.bottom) / 2;
  double best = std::numeric_limits<double>::infinity();
  int found = -1;
  for (std::uint32_t c = top.firstChild; c < top.firstChild + top.childCount; ++c) {
    if (static_cast<int>(c) == selected_) continue;
    const MapRect& to = tiles.tiles[c].rect;
    const double dx = (to.left + to.right) / 2 - fx;
    const double dy = (to.top + to.bottom) / 2 - fy;
    double along = 0;
    double across = 0;
    switch (key) {
      case MapKey::Left:
        along = -dx, across = dy;
        break;
      case MapKey::Right:
        along = dx, across = dy;
        break;
      case MapKey::Up:
        along = -dy, across = dx;
        break;
      default:
        along = dy, across = dx;
        break;
    }
    // Tiles level with or behind the selection are never chosen.
    if (along <= 0) continue;
    // Pressing Right, a tile 10 px right and 3 px down scores 10 + 6 = 16, while one 14 px right
    // and level scores 14 and wins.
    const double score = along + 2 * std::abs(across);
    if (score < best) {
      best = score;
      found = static_cast<int>(c);
    }
  }
  // With nothing that way, the selection stays and the result is false.
  if (found < 0) return false;
  selected_ = found;
  return true;
}

void OpenMapFolder(const std::string& folder, platform::Platform& platform, Launcher& launcher) {
  // Only a folder that still exists is handed to the shell.
  if (!platform.directoryExists(folder)) return;
  launcher.FileName = folder;
  launcher.OpenWithShell();  // a launch the shell refuses shows nothing
}

}  // namespace tarnwick::ui
