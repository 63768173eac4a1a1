// Where the parts of the windows a row opens ("Largest items...", "History...", "Map...") lie in
// their client areas, as the Windows shell places them: sizes written at 96 dpi with a text
// height of 13 and turned into pixels by the window's scale. The Qt windows leave the same
// decisions to Qt's layouts.
#pragma once

#include <array>
#include <functional>

#include "ui/geometry.h"

namespace tarnwick::ui {

// Design pixels to the window's pixels.
using DesignScale = std::function<int(int designPixels)>;

// The heading naming the folder, then for the folders and then the files a heading and below it
// the list or, when the section lists nothing, the line that says so. The lists share the height
// the rest leaves, the last one taking what the division leaves over.
struct LargestItemsPlaces {
  struct Section {
    Rect heading;
    Rect body;
  };
  Rect heading;
  std::array<Section, 2> sections;
};
LargestItemsPlaces PlaceLargestItems(Size client, const std::array<bool, 2>& listsEntries,
                                     const DesignScale& scale);

// The heading, the chart across two fifths of the height below it, then the surveys' list on the
// left half and "What grew" on the right: its title beside the period's drop-down list (which is
// `comboHeight` high when closed), the period's heading and the list.
struct HistoryPlaces {
  Rect heading;
  Rect chart;
  Rect surveys;
  Rect growthTitle;
  Rect period;  // with the drop-down list open
  Rect growthHeading;
  Rect growth;
};
HistoryPlaces PlaceHistory(Size client, int comboHeight, const DesignScale& scale);

// The breadcrumb on the top line, the colouring's drop-down list at its right, the map below,
// and at the bottom the line of the tile pointed at above the legend.
struct MapPlaces {
  Rect breadcrumb;
  Rect colouring;  // with the drop-down list open
  Rect map;
  Rect pointed;
  Rect legend;
};
MapPlaces PlaceMap(Size client, const DesignScale& scale);

}  // namespace tarnwick::ui
