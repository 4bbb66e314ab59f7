/*
 * Computes the display's geometry in twips from the window size, band position and options,
 * returning plain structs that the window turns into pixels. The band functions clamp or scale the
 * band's top. The row, key, column and picture functions build their boxes around that top.
 */
#include "display/DisplayLayout.h"

#include <algorithm>

namespace kestra::display_layout {
namespace {

int fontFor(int height) { return std::max(0, height / 22); }

}  // namespace

// With H 10950 the top stays in 1368..6126. When high falls below low on a short window, both mins
// yield high, so high wins.
int adjustBarIfTooExtreme(int bandTop, int windowHeight, int bandHeight) {
  const int low = windowHeight / 8;
  const int high = windowHeight * 7 / 8 - bandHeight - kDefaultFudge;
  // On a very short window the upper limit wins.
  return std::max(std::min(bandTop, high), std::min(low, high));
}

int bandTopAfterResize(int windowHeight, int spaceAbove, int spaceBelow, int bandHeight) {
  const int total = spaceAbove + spaceBelow;
  if (total <= 0) return (windowHeight - bandHeight) / 2;
  // Keeps the share of free space above the band: H 10950 with 3000 above and 5000 below gives
  // 7495*3000/8000 = 2810. The long long product avoids int overflow.
  return static_cast<int>(static_cast<long long>(windowHeight - bandHeight - kDefaultFudge) *
                          spaceAbove / total);
}

int draggedBandTop(int wantedTop, int windowHeight, int bandHeight) {
  return adjustBarIfTooExtreme(wantedTop, windowHeight, bandHeight);
}

double centerRatio(int bandTop, int windowHeight, int bandHeight) {
  if (windowHeight <= 0) return 0.5;
  return (bandTop + bandHeight / 2.0) / windowHeight;
}

Rows previousRows(int bandTop, int customize) {
  Rows r;
  const int t = std::max(0, bandTop);
  if (customize > 0) {
    r.count = std::min(customize, 5);
    r.pitch = t / r.count;
  } else {
    // Six slots, the farthest holding the heading: t 2400 gives pitch 400, 330-tall rows at tops
    // 2000 down to 400, and the heading at 0. Otherwise as many 300-twip slots as fit are used.
    const int p = t / 6 - kRowGap;
    if (p >= 230) {
      r.heading = true;
      r.count = 5;
      r.pitch = t / 6;
    } else {
      r.count = t / 300;
      r.pitch = r.count > 0 ? t / r.count : 0;
    }
  }
  r.rowHeight = std::max(0, r.pitch - kRowGap);
  r.fontPoints = fontFor(r.rowHeight);
  for (int i = 0; i < r.count; ++i) r.tops.push_back(t - r.pitch * (i + 1));
  if (r.heading) {
    r.headingTop = t - r.pitch * 6;
    r.headingHeight = r.rowHeight;
  }
  return r;
}

Rows upNextRows(int windowHeight, int fudge, int bandTop, int customize, int bandHeight) {
  Rows r;
  const int bandBottom = bandTop + bandHeight;
  const int a = std::max(0, windowHeight - fudge - bandBottom);
  if (customize > 0) {
    r.count = customize;
    r.rowHeight = a / r.count;
    r.pitch = r.rowHeight;
  } else {
    // Seven slots below the band, the nearest being the heading, so the first row starts one pitch
    // down. Otherwise the space is split a/300 ways with no gap.
    const int h = a / 7 - kRowGap;
    if (h > 229) {
      r.heading = true;
      r.count = 6;
      r.rowHeight = h;
      r.pitch = h + kRowGap;
    } else {
      r.count = a / 300;
      r.rowHeight = r.count > 0 ? a / r.count : 0;
      r.pitch = r.rowHeight;
    }
  }
  r.fontPoints = fontFor(r.rowHeight);
  const int first = bandBottom + (r.heading ? r.pitch : 0);
  for (int k = 0; k < r.count; ++k) r.tops.push_back(first + r.pitch * k);
  if (r.heading) {
    r.headingTop = bandBottom;
    r.headingHeight = r.rowHeight;
  }
  return r;
}

Legend legend(int windowHeight, int windowWidth, int fudge, int bandTop, bool hideLegend,
              int bandHeight) {
  Legend l;
  if (hideLegend) return l;
  const int bandBottom = bandTop + bandHeight;
  // Eight boxes at most 420 apart; the key stays hidden when the pitch drops under 230 or the
  // window is under 15000 wide.
  l.pitch = std::min(420, static_cast<int>((windowHeight - 1.6 * fudge - bandBottom) / 8));
  if (l.pitch < 230 || windowWidth < 15000) return l;
  l.shown = true;
  l.fontPoints = fontFor(l.pitch);
  l.right = windowWidth - 270;
  for (int i = 0; i < 8; ++i) l.tops.push_back(bandBottom + 10 + i * l.pitch);
  return l;
}

Columns columns(int windowWidth, int keyLeft, int obstacleLeft) {
  Columns c;
  c.upNextWidth = std::max(0, windowWidth - 5500);
  c.columnLeft = c.rowLeft + c.upNextWidth + 100;
  c.columnWidth = std::max(0, keyLeft - 100 - c.columnLeft);
  c.overlayWidth = std::max(0, keyLeft - c.rowLeft);
  c.previousWidth = std::max(0, std::min(c.rowLeft + 9000, obstacleLeft - 100) - c.rowLeft);
  return c;
}

Image image(int bandTop, int windowWidth, int windowHeight, int naturalWidth, int naturalHeight,
            bool countriesForPrevious) {
  Image im;
  if (naturalWidth <= 0 || naturalHeight <= 0 || bandTop <= 0) return im;
  im.height = bandTop;
  // Scaled to the band's top, then capped: a 400x300 picture with top 3000 in an 8000-wide window
  // is 4000 wide, cut to 3200 and 2400 tall, standing from 600 down to the band.
  im.width = static_cast<int>(static_cast<long long>(naturalWidth) * im.height / naturalHeight);
  const int widest = static_cast<int>(0.4 * windowWidth);
  if (im.width > widest) {
    im.width = widest;
    im.height = static_cast<int>(static_cast<long long>(naturalHeight) * im.width / naturalWidth);
  }
  im.left = windowWidth - im.width;
  im.top = bandTop - im.height;
  im.visible = im.height >= windowHeight / 7 && !countriesForPrevious;
  return im;
}

}  // namespace kestra::display_layout
