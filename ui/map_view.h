// The "Map..." window of a surveyed row, without a toolkit: which directory it shows, its
// breadcrumb, the picture and its labels, what the mouse points at, where a click goes, which tile
// the arrow keys select, and what a double-click or Enter opens. The Qt and Win32 windows only
// draw it and pass their events on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/folder_list.h"
#include "core/folder_map.h"
#include "platform/platform.h"
#include "ui/launcher.h"
#include "ui/map_image.h"
#include "ui/map_layout.h"

namespace tarnwick::ui {

// The context menu's command on a surveyed row.
inline constexpr const char* MapCommand = "Map...";
inline constexpr const char* MapByKindText = "Colour by kind";
inline constexpr const char* MapByChangeText = "Colour by change";

// True when the row can show its map: ticked, surveyed, and measured by a run that kept maps.
bool OffersMap(const FolderList& list, std::size_t row);

// "Map: Temp".
std::string MapCaption(const std::string& rowCaption);

struct MapLabel {
  Rect rect;  // where the text goes, centred
  std::string text;
  bool darkText = false;  // on a light tile
  friend bool operator==(const MapLabel&, const MapLabel&) = default;
};

// Labels on the tiles their names fit: a tile is labelled when no tile inside it is, so labels
// never overlap, and the smallest tiles that hold a name carry it. `measure` gives a text's size
// in the window's font.
std::vector<MapLabel> PlaceLabels(const MapLayout& layout, const FolderMap& map,
                                  const MapColours& colours,
                                  const std::function<Size(const std::string&)>& measure);

enum class MapKey { Left, Right, Up, Down, Enter, Back };

class MapView {
 public:
  // `earlier`: an earlier survey's sizes of the folder's directories, when the store holds one.
  MapView(std::shared_ptr<const FolderMap> map, std::optional<EarlierSizes> earlier,
          char decimalSeparator);
  const FolderMap& map() const { return *map_; }

  // The same folder as a later run measured it: the view stays in the directory it shows where
  // the new map still has it (else the nearest one above), with the colouring chosen.
  void replaceMap(std::shared_ptr<const FolderMap> map, std::optional<EarlierSizes> earlier);

  void resize(Size size);
  Size size() const { return size_; }

  // By change is offered only with an earlier survey; by kind otherwise.
  bool offersChange() const { return earlier_.has_value(); }
  void setColouring(MapColouring colouring);
  MapColouring colouring() const;
  std::vector<LegendEntry> legend() const { return MapLegend(colouring()); }

  const MapLayout& layout();
  const RgbaPicture& picture();
  const std::vector<MapLabel>& labels(const std::function<Size(const std::string&)>& measure);

  // The directory shown and the way down to it from the folder: each step's name (the folder's
  // full path first) and directory.
  std::uint32_t directory() const { return directory_; }
  struct Crumb {
    std::string text;
    std::uint32_t directory;
    friend bool operator==(const Crumb&, const Crumb&) = default;
  };
  std::vector<Crumb> breadcrumb() const;
  void goTo(std::uint32_t directory);
  bool goUp();

  // The tile under the mouse, and the text telling its path and size ("/usr/lib  (1.5 GB)"),
  // empty away from the map.
  int tileAt(Point point);
  std::string tileText(int tile);
  // A click goes into the directory at the point, one level down from the one shown.
  bool click(Point point);
  // The tile the arrow keys have selected, -1 before the first key; one of the shown directory's
  // own tiles.
  int selected() const { return selected_; }
  // Arrow keys select, Back goes up, Enter opens; true when the view changed. `open` is called
  // with the folder to open for Enter.
  bool key(MapKey key, const std::function<void(const std::string&)>& open);
  // The folder a double-click at the point opens: the directory under it, or the one a file lies
  // in.
  std::optional<std::string> folderAt(Point point);

  // The mouse's clicks, as the window reports them. A click waits for the double-click time, so
  // that a double-click opens the folder instead of going into it: `released` is true when the
  // window is to wait, and `waited` then makes the click (true when the view changed). A
  // double-click drops the waiting click and gives the folder to open; the release that ends it
  // is no click of its own. A later map drops a waiting click.
  bool released(Point point);
  bool waited();
  std::optional<std::string> doubleClicked(Point point);

 private:
  void invalidate();
  int ownTileAt(Point point);

  std::shared_ptr<const FolderMap> map_;
  std::optional<EarlierSizes> earlier_;
  char decimalSeparator_;
  MapColouring colouring_ = MapColouring::ByKind;
  Size size_;
  std::uint32_t directory_ = 0;
  int selected_ = -1;
  std::optional<Point> waitingClick_;
  bool doubleClicked_ = false;
  std::optional<MapLayout> layout_;
  std::optional<MapColours> colours_;
  std::optional<RgbaPicture> picture_;
  std::optional<std::vector<MapLabel>> labels_;
  Size labelsLine_;
};

// Opens the folder with the launcher as the list's double-click does, provided it is still a
// directory.
void OpenMapFolder(const std::string& folder, platform::Platform& platform, Launcher& launcher);

}  // namespace tarnwick::ui
