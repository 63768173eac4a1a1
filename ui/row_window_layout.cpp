#include "ui/row_window_layout.h"

#include <algorithm>

namespace tarnwick::ui {

namespace {

// A box that a small window may squeeze to nothing, never to less.
Rect Box(int left, int top, int width, int height) {
  return Rect::fromSize(left, top, std::max(width, 0), std::max(height, 0));
}

}  // namespace

LargestItemsPlaces PlaceLargestItems(Size client, const std::array<bool, 2>& listsEntries,
                                     const DesignScale& scale) {
  const int margin = scale(8);
  const int label = scale(16);
  const int labelGap = scale(3);     // between a section's heading and its list
  const int sectionGap = scale(10);  // between the heading and a section, and between the sections
  const int width = std::max(client.width - 2 * margin, 0);

  // An empty section needs a line for its text; the lists share what is left.
  int lists = 0;
  int fixed = margin + label + sectionGap + 2 * (label + labelGap) + sectionGap + margin;
  for (const bool listed : listsEntries) {
    if (listed)
      ++lists;
    else
      fixed += label;
  }
  const int flexible = std::max(client.height - fixed, 0);

  LargestItemsPlaces places;
  int top = margin;
  places.heading = Box(margin, top, width, label);
  top += label + sectionGap;
  int listsPlaced = 0;
  for (std::size_t section = 0; section < places.sections.size(); ++section) {
    places.sections[section].heading = Box(margin, top, width, label);
    top += label + labelGap;
    int height = label;
    if (listsEntries[section]) {
      ++listsPlaced;
      height = listsPlaced == lists ? flexible - flexible / lists * (lists - 1) : flexible / lists;
    }
    places.sections[section].body = Box(margin, top, width, height);
    top += height + sectionGap;
  }
  return places;
}

HistoryPlaces PlaceHistory(Size client, int comboHeight, const DesignScale& scale) {
  const int margin = scale(8);
  const int gap = scale(8);
  const int label = scale(16);
  const int width = std::max(client.width - 2 * margin, 0);
  const int height = std::max(client.height - 2 * margin, 0);

  HistoryPlaces places;
  int top = margin;
  places.heading = Box(margin, top, width, label);
  top += label + gap / 2;
  // The chart takes two fifths of what is left, the lists the rest.
  const int chartHeight = (height - label - gap / 2) * 2 / 5;
  places.chart = Box(margin, top, width, chartHeight);
  top += chartHeight + gap;
  const int listsHeight = std::max(client.height - margin - top, 0);
  // Half for the surveys, whose local date and time take room beside two figures.
  const int surveysWidth = (width - gap) / 2;
  places.surveys = Box(margin, top, surveysWidth, listsHeight);
  const int right = margin + surveysWidth + gap;
  const int rightWidth = width - surveysWidth - gap;
  const int titleWidth = scale(70);
  places.growthTitle = Box(right, top + (comboHeight - label) / 2, titleWidth, label);
  places.period = Box(right + titleWidth, top, rightWidth - titleWidth, scale(200));
  const int below = top + comboHeight + gap / 2;
  places.growthHeading = Box(right, below, rightWidth, label);
  const int growthTop = below + label + gap / 2;
  places.growth = Box(right, growthTop, rightWidth, listsHeight - (growthTop - top));
  return places;
}

MapPlaces PlaceMap(Size client, const DesignScale& scale) {
  const int margin = scale(8);
  const int top = scale(22);  // the breadcrumb's line, as high as the colouring's box
  const int line = scale(16);
  const int gap = scale(6);
  const int right = std::max(client.width - margin, margin);
  const int bottom = std::max(client.height - margin, margin);

  MapPlaces places;
  const int colouringLeft = std::max(right - scale(140), margin);
  places.colouring = Box(colouringLeft, margin, right - colouringLeft, top + scale(120));
  places.breadcrumb = Rect{margin, margin, std::max(colouringLeft - gap, margin), margin + top};
  places.legend = Rect{margin, std::max(bottom - line, margin), right, bottom};
  const int pointedTop = std::max(places.legend.top - scale(2) - line, margin);
  places.pointed = Box(margin, pointedTop, right - margin, line);
  const int mapTop = margin + top + gap;
  places.map = Rect{margin, mapTop, right, std::max(pointedTop - gap, mapTop)};
  return places;
}

}  // namespace tarnwick::ui
