// The "Map..." window of a surveyed row: the breadcrumb and the colouring above, the map in the
// middle, the tile under the mouse and the legend below. Everything it decides comes from
// MapView; the window paints and passes its events on.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/map_view.h"
#include "ui/win32/tool_window.h"

namespace tarnwick::ui::win32 {

class MapWindow : public ToolWindow {
 public:
  static constexpr const wchar_t* ClassName = L"TarnwickMap";
  // What a double-click or Enter does with a tile's folder.
  using OpenFolder = std::function<void(const std::string&)>;

  // Creates the window over `owner`, at the owner's resolution, and shows it active.
  MapWindow(HWND owner, const std::string& rowCaption, std::shared_ptr<const FolderMap> map,
            std::optional<EarlierSizes> earlier, char decimalSeparator, OpenFolder open);

  // The same row's folder as a later run measured it, neither showing nor activating the window.
  void showMap(std::shared_ptr<const FolderMap> map, std::optional<EarlierSizes> earlier);

  MapView& view() { return view_; }
  // Where the map lies in the client area, and the breadcrumb's parts that lead up.
  const RECT& mapArea() const { return mapArea_; }
  struct CrumbLink {
    RECT rect;
    std::uint32_t directory;
  };
  const std::vector<CrumbLink>& crumbLinks() const { return crumbLinks_; }

  // Control identifiers, for tests that look the controls up.
  enum ControlId : int { colouringId = 301, pointedId };

 private:
  LRESULT windowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void applyFonts() override;
  void layout() override;

  void createControls();
  // Shows what the view holds now: colouring, the pointed tile's text, the painting.
  void refresh();
  void showTile(int tile);
  void paint(HDC dc);
  void paintBreadcrumb(HDC dc);
  void paintMap(HDC dc);
  void paintLegend(HDC dc);
  void onMouseMove(POINT at);
  void onClickTimer();
  void onKey(WPARAM key);
  void openFolder(const std::string& folder);
  std::optional<std::uint32_t> crumbAt(POINT at) const;
  Point inMap(POINT at) const { return {at.x - mapArea_.left, at.y - mapArea_.top}; }
  bool onMap(POINT at) const { return PtInRect(&mapArea_, at) != FALSE; }

  MapView view_;
  OpenFolder open_;
  HWND colouring_ = nullptr;
  HWND pointed_ = nullptr;
  std::string pointedText_;
  RECT mapArea_{};
  RECT crumbArea_{};
  RECT legendArea_{};
  std::vector<CrumbLink> crumbLinks_;
  bool tracking_ = false;  // the mouse's leaving is asked for
};

}  // namespace tarnwick::ui::win32
