#include <gtest/gtest.h>

#include "display/DisplayLayout.h"

using namespace kestra::display_layout;

TEST(DisplayLayout, PreviouslyRowsFollowTheSpaceAboveTheBand) {
  struct Case {
    int bandTop, customize;
    int rows, pitch, rowHeight, font;
    bool heading;
  };
  const Case cases[] = {
      {6000, 0, 5, 1000, 930, 42, true},   // T/6 - 70 = 930: heading and five rows
      {1800, 0, 5, 300, 230, 10, true},    // exactly 230: still the heading
      {1700, 0, 5, 340, 270, 12, false},   // T/6 - 70 = 213: no heading, T/300 = 5 rows
      {700, 0, 2, 350, 280, 12, false},
      {250, 0, 0, 0, 0, 0, false},         // no room for a row
      {6000, 2, 2, 3000, 2930, 133, false},
      {6000, 9, 5, 1200, 1130, 51, false}, // at most five rows
  };
  for (const Case& c : cases) {
    const Rows r = previousRows(c.bandTop, c.customize);
    EXPECT_EQ(r.count, c.rows) << c.bandTop << "/" << c.customize;
    EXPECT_EQ(r.pitch, c.pitch) << c.bandTop << "/" << c.customize;
    EXPECT_EQ(r.rowHeight, c.rowHeight) << c.bandTop << "/" << c.customize;
    EXPECT_EQ(r.fontPoints, c.font) << c.bandTop << "/" << c.customize;
    EXPECT_EQ(r.heading, c.heading) << c.bandTop << "/" << c.customize;
  }
  // Row 0 sits just above the band; each next one a pitch higher.
  const Rows r = previousRows(6000, 0);
  EXPECT_EQ(r.tops, (std::vector<int>{5000, 4000, 3000, 2000, 1000}));
  EXPECT_EQ(r.headingTop, 0);
}

TEST(DisplayLayout, UpNextRowsFollowTheSpaceBelowTheBand) {
  struct Case {
    int height, fudge, bandTop, customize;
    int rows, rowHeight, font;
    bool heading;
  };
  // The band is 2655 high; A = H - fudge - band bottom.
  const Case cases[] = {
      {16000, 800, 3000, 0, 6, 1293, 58, true},   // A = 9545: A/7 - 70 = 1293
      {7455, 800, 3000, 0, 3, 333, 15, false},    // A = 1000: no heading, 3 rows
      {7455, 800, 3000, 2, 2, 500, 22, false},    // customized: 2 rows of A/2
      {16000, 1800, 3000, 0, 6, 1150, 52, true},  // a larger correction leaves less room
      {6655, 800, 3000, 0, 0, 0, 0, false},       // A = 200: nothing fits
  };
  for (const Case& c : cases) {
    const Rows r = upNextRows(c.height, c.fudge, c.bandTop, c.customize);
    EXPECT_EQ(r.count, c.rows) << c.height << "/" << c.fudge << "/" << c.customize;
    EXPECT_EQ(r.rowHeight, c.rowHeight) << c.height << "/" << c.fudge << "/" << c.customize;
    EXPECT_EQ(r.fontPoints, c.font) << c.height << "/" << c.fudge << "/" << c.customize;
    EXPECT_EQ(r.heading, c.heading) << c.height << "/" << c.fudge << "/" << c.customize;
  }
  // With the heading, the first row stands one pitch below the band.
  const Rows r = upNextRows(16000, 800, 3000, 0);
  EXPECT_EQ(r.headingTop, 5655);
  EXPECT_EQ(r.tops.front(), 5655 + 1363);
  EXPECT_EQ(r.tops[1] - r.tops[0], 1363);
}

TEST(DisplayLayout, TheBandStaysAwayFromTheEdges) {
  const int h = 16000;
  EXPECT_EQ(adjustBarIfTooExtreme(0, h), 2000);                 // H / 8
  EXPECT_EQ(adjustBarIfTooExtreme(6000, h), 6000);
  EXPECT_EQ(adjustBarIfTooExtreme(15000, h), 14000 - 2655 - 800);
  EXPECT_EQ(draggedBandTop(-500, h), 2000);
  EXPECT_DOUBLE_EQ(centerRatio(6000, 16000), (6000 + 2655 / 2.0) / 16000);
  // A resize keeps the share of space above and below.
  EXPECT_EQ(bandTopAfterResize(20000, 1, 1), (20000 - 2655 - 800) / 2);
}

TEST(DisplayLayout, TheKeyAndThePicture) {
  // Key: pitch (H - 1.6 fudge - band bottom) / 8, at most 420.
  const Legend wide = legend(16000, 28800, 800, 3000, false);
  EXPECT_TRUE(wide.shown);
  EXPECT_EQ(wide.pitch, 420);
  EXPECT_EQ(wide.tops.front(), 5655 + 10);
  EXPECT_EQ(wide.right, 28800 - 270);
  EXPECT_FALSE(legend(16000, 14000, 800, 3000, false).shown);   // too narrow
  EXPECT_FALSE(legend(8000, 28800, 800, 3000, false).shown);    // pitch below 230
  EXPECT_FALSE(legend(16000, 28800, 800, 3000, true).shown);    // hidden by the option

  // Picture: as tall as the space above the band, at most 0.4 of the width.
  const Image tall = image(4000, 28800, 16000, 300, 200, false);
  EXPECT_EQ(tall.height, 4000);
  EXPECT_EQ(tall.width, 6000);
  EXPECT_EQ(tall.left, 28800 - 6000);
  EXPECT_EQ(tall.top, 0);
  EXPECT_TRUE(tall.visible);
  const Image wideImage = image(4000, 10000, 16000, 1000, 200, false);
  EXPECT_EQ(wideImage.width, 4000);
  EXPECT_EQ(wideImage.height, 800);
  EXPECT_FALSE(wideImage.visible);  // lower than H / 7
  EXPECT_FALSE(image(4000, 28800, 16000, 300, 200, true).visible);  // countries shown instead
}

TEST(DisplayLayout, RowsAndColumnsAcrossTheWindow) {
  // 1920 pixels; the key starts at 27000, the picture at 20000.
  const Columns c = columns(28800, 27000, 20000);
  EXPECT_EQ(c.upNextWidth, 23300);
  EXPECT_EQ(c.columnLeft, 150 + 23300 + 100);
  EXPECT_EQ(c.columnWidth, 27000 - 100 - 23550);
  EXPECT_EQ(c.overlayWidth, 27000 - 150);
  EXPECT_EQ(c.previousWidth, 9000);  // the picture stands further right
  EXPECT_EQ(columns(28800, 27000, 6000).previousWidth, 6000 - 100 - 150);
}
