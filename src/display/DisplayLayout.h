#pragma once

#include <vector>

namespace kestra::display_layout {

// The Dance Hall Display's geometry, in twips, as pure functions of the
// window's size, the centre band's place and the options; the window only
// converts to pixels and places its boxes.

constexpr int kDesignWidth = 14805;
constexpr int kDesignHeight = 10950;
constexpr int kBandHeight = 2655;
// The default screen-height correction ("fudge").
constexpr int kDefaultFudge = 800;
constexpr int kRowGap = 70;

// Keeps the band's top between H / 8 and H x 7/8 - band height - 800.
int adjustBarIfTooExtreme(int bandTop, int windowHeight, int bandHeight = kBandHeight);

// The band's top after a resize keeps its share of the space above and below.
int bandTopAfterResize(int windowHeight, int spaceAbove, int spaceBelow, int bandHeight = kBandHeight);

// A band dragged so that its top would be at `wantedTop`; also the ratio
// kept in the settings (the band's centre over the height).
int draggedBandTop(int wantedTop, int windowHeight, int bandHeight = kBandHeight);
double centerRatio(int bandTop, int windowHeight, int bandHeight = kBandHeight);

struct Rows {
  int count = 0;        // rows in use
  int rowHeight = 0;    // each row's height
  int pitch = 0;        // from one row's top to the next
  int fontPoints = 0;   // row height / 22
  bool heading = false; // "Previously:" or "Up Next:" shown
  int headingTop = 0;
  int headingHeight = 0;
  std::vector<int> tops;  // row 0 first (nearest the band)
};

// The "Previously" rows above the band (top T); customize 1..5 fixes the
// number of rows.
Rows previousRows(int bandTop, int customize);

// The "Up Next" rows below the band.
Rows upNextRows(int windowHeight, int fudge, int bandTop, int customize,
                int bandHeight = kBandHeight);

struct Legend {
  bool shown = false;
  int pitch = 0;
  int fontPoints = 0;
  int right = 0;  // the boxes' right edge
  std::vector<int> tops;  // eight boxes
};

// The colour key at the bottom right.
Legend legend(int windowHeight, int windowWidth, int fudge, int bandTop, bool hideLegend,
              int bandHeight = kBandHeight);

// Across the window: the rows start at `rowLeft`; an Up Next row is the
// width less 5500; its column stands 100 to its right and reaches to 100
// left of the key (`keyLeft`: the window's width when the key is hidden);
// a marker row's overlay spans the column up to the key. The Previously
// rows are 9000 wide, but stop 100 left of the picture or a notice above
// the band (`obstacleLeft`, or the width when there is none).
struct Columns {
  int rowLeft = 150;
  int upNextWidth = 0;
  int columnLeft = 0;
  int columnWidth = 0;
  int overlayWidth = 0;
  int previousWidth = 0;
};
Columns columns(int windowWidth, int keyLeft, int obstacleLeft);

struct Image {
  bool visible = false;
  int left = 0, top = 0, width = 0, height = 0;
};

// The country picture: as tall as the space above the band, at most 0.4 of
// the window's width, right-aligned and sitting on the band.
Image image(int bandTop, int windowWidth, int windowHeight, int naturalWidth, int naturalHeight,
            bool countriesForPrevious);

}  // namespace kestra::display_layout
