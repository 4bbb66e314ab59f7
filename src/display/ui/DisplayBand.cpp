/*
 * Lays out the movable band across the display. The first row holds the heading, the big name and
 * the Customize box, with a red progress strip along its bottom; below a line, the second row
 * holds the from heading and text, an optional duration between lines, and the clock at the right.
 * Setters store text, colours or options and call relayout, which places every child by fixed twip
 * offsets turned into pixels. setProgress also decides whether the Customize box shows. The
 * colours switch between a dark high-contrast scheme and a light one with the panel colour behind
 * the text.
 */
#include "display/ui/DisplayBand.h"

#include <QLabel>
#include <QLineEdit>

#include "display/DisplayContent.h"
#include "display/WindowServices.h"
#include "programming/ui/StoredColor.h"

namespace kestra {
namespace {

// 1560 twips is 104 pixels; the progress strip fills its last 16 pixels, and the line sits at 104.
constexpr int kFirstRowHeight = 1560;  // twips; the second row follows the line
constexpr int kStripHeight = 250;
constexpr int kRightMargin = 260;

int px(int twips) { return twips / kTwipsPerPixel; }

QLabel* makeLabel(QWidget* parent, double points, Qt::Alignment align) {
  auto* l = new QLabel(parent);
  l->setTextFormat(Qt::PlainText);  // dance names and countries, as they stand
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(points);
  l->setFont(f);
  l->setAlignment(align);
  return l;
}

// A borderless frame filled by its style sheet's background, placed 1 pixel thick as a line.
QFrame* makeLine(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::NoFrame);
  line->setAutoFillBackground(true);
  return line;
}

QString cssColor(int bgr) { return storedColor(bgr).name(); }

}  // namespace

DisplayBand::DisplayBand(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("MovableCenter"));
  setAutoFillBackground(true);
  m_heading = makeLabel(this, 27.75, Qt::AlignLeft | Qt::AlignVCenter);
  m_heading->setObjectName(QStringLiteral("displayHeading"));
  m_big = makeLabel(this, 72, Qt::AlignLeft | Qt::AlignVCenter);
  m_big->setObjectName(QStringLiteral("displayBigName"));
  m_fromHeading = makeLabel(this, 27.75, Qt::AlignRight | Qt::AlignVCenter);
  m_from = makeLabel(this, 36, Qt::AlignLeft | Qt::AlignVCenter);
  m_from->setObjectName(QStringLiteral("displayFrom"));
  m_duration = makeLabel(this, 36, Qt::AlignRight | Qt::AlignVCenter);
  m_duration->setToolTip(QStringLiteral("Song duration"));
  m_clock = makeLabel(this, 36, Qt::AlignRight | Qt::AlignVCenter);
  m_clock->setObjectName(QStringLiteral("TimeDisplay"));
  m_clock->setAutoFillBackground(true);
  m_line1 = makeLine(this);
  m_line2 = makeLine(this);
  m_hline = makeLine(this);
  m_progress = new QWidget(this);
  m_progress->setObjectName(QStringLiteral("displayProgress"));
  m_progress->setAutoFillBackground(true);
  m_progress->setStyleSheet(QStringLiteral("background: red;"));
  m_customize = new QLineEdit(QStringLiteral("Customize"), this);
  m_customize->setObjectName(QStringLiteral("Customize"));
  m_customize->setToolTip(QStringLiteral("Customize parameters of Dance Hall Display"));
  m_customize->setAlignment(Qt::AlignCenter);
  m_customize->setFrame(false);
  m_customize->setFont(QFont(QStringLiteral("Arial"), 12));
  // Only a click puts the keys there: typing on the display is for the
  // main window's search box, never for the dancers' screen.
  m_customize->setFocusPolicy(Qt::ClickFocus);
  // The band starts in the light scheme until the display applies the settings' colours.
  setColors(false, 0xF0F0F0);
}

void DisplayBand::setContent(const DisplayContent& c) {
  // "Now Playing:" stands on two lines.
  m_heading->setText(QString(c.heading).replace(QLatin1Char(' '), QLatin1Char('\n')));
  m_big->setText(c.bigText);
  m_fromHeading->setText(c.fromHeading);
  m_from->setText(c.fromText);
  // With the duration option off the label gets an empty text, and relayout takes that as no
  // duration.
  m_duration->setText(m_showDuration ? c.duration : QString());
  relayout();
}

void DisplayBand::setClockText(const QString& text) {
  // The same text skips the relayout, so a clock refresh that changes nothing moves nothing.
  if (m_clock->text() == text) return;
  m_clock->setText(text);
  relayout();
}

// The fraction is clamped and kept for relayout; the strip runs from the left edge to that share
// of the width, so 0.25 on an 800-pixel band gives 200. The Customize box shows only while the
// strip ends more than 13 pixels (200 twips) left of it.
void DisplayBand::setProgress(double fraction) {
  m_fraction = std::clamp(fraction, 0.0, 1.0);
  const int right = static_cast<int>(m_fraction * width());
  m_progress->setGeometry(0, m_progress->y(), right, m_progress->height());
  // The box would be covered by the strip.
  m_customize->setVisible(right < m_customize->x() - px(200));
}

// panelColor matters only in the light scheme; the Customize box keeps the same colours in both
// schemes.
void DisplayBand::setColors(bool highContrast, int panelColor) {
  const QString band = highContrast ? QStringLiteral("rgb(0,0,100)") : QStringLiteral("rgb(160,160,255)");
  setStyleSheet(QStringLiteral("#MovableCenter { background: %1; }").arg(band));
  const QString text = highContrast ? QStringLiteral("white") : QStringLiteral("black");
  const QString boxBack = highContrast ? QStringLiteral("rgb(0,0,100)") : cssColor(panelColor);
  for (QLabel* l : {m_heading, m_big, m_fromHeading, m_from})
    l->setStyleSheet(QStringLiteral("color: %1; background: %2;").arg(text, boxBack));
  m_duration->setStyleSheet(highContrast ? QStringLiteral("color: yellow; background: rgb(0,0,100);")
                                         : QStringLiteral("color: black; background: %1;").arg(boxBack));
  m_clock->setStyleSheet(highContrast ? QStringLiteral("color: white; background: rgb(0,0,100);")
                                      : QStringLiteral("color: white; background: black;"));
  const QString lines = highContrast ? QStringLiteral("rgb(100,100,255)") : QStringLiteral("black");
  for (QFrame* f : {m_line1, m_line2, m_hline}) f->setStyleSheet(QStringLiteral("background: %1;").arg(lines));
  m_customize->setStyleSheet(QStringLiteral("background: %1; color: %2;").arg(cssColor(0xFFC0A0), QStringLiteral("black")));
}

void DisplayBand::setOptions(bool hideClock, bool showDuration) {
  m_hideClock = hideClock;
  m_showDuration = showDuration;
  relayout();
}

void DisplayBand::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  relayout();
}

// Positions are pixels from fixed twip offsets: the second row starts 2 pixels below the line at
// 104, so a 150-pixel band leaves it 44 pixels. The clock's width comes from its text, or 0 when
// hidden, and the second row is placed leftwards from it; a shown duration starts 1.2 of its own
// width left of the clock, so a 50-pixel duration starts 60 pixels left of it.
void DisplayBand::relayout() {
  const int w = width();
  const int h = height();
  const int firstRow = px(kFirstRowHeight);
  m_heading->setGeometry(px(100), px(60), px(2000), firstRow - px(kStripHeight) - px(60));
  m_progress->setGeometry(0, firstRow - px(kStripHeight), static_cast<int>(m_fraction * w), px(kStripHeight));
  m_hline->setGeometry(0, firstRow, w, 1);

  // The clock sizes itself to its text, 260 from the right edge.
  const int clockWidth = m_hideClock ? 0 : m_clock->sizeHint().width();
  const int secondTop = firstRow + 2;
  const int secondHeight = h - secondTop;
  const int clockLeft = w - px(kRightMargin) - clockWidth;
  m_clock->setGeometry(clockLeft, secondTop + 2, clockWidth, secondHeight - 4);
  m_clock->setVisible(!m_hideClock);
  m_line2->setGeometry(clockLeft - px(5) - 1, secondTop, 1, secondHeight);
  int fromRight = clockLeft;
  if (m_showDuration && !m_duration->text().isEmpty()) {
    const int dw = m_duration->sizeHint().width();
    const int dl = clockLeft - static_cast<int>(1.2 * dw);
    m_duration->setGeometry(dl, secondTop + 2, dw, secondHeight - 4);
    m_duration->show();
    m_line1->setGeometry(dl - px(150), secondTop, 1, secondHeight);
    m_line1->show();
    fromRight = dl;
  } else {
    m_duration->hide();
    m_line1->hide();
  }
  const int headingWidth = px(2100);
  m_fromHeading->setGeometry(0, secondTop, headingWidth, secondHeight);
  const int fromLeft = headingWidth + px(100);
  // The from text fills up to 10 pixels (150 twips) before the duration or the clock, and gets
  // zero width when that space is negative.
  m_from->setGeometry(fromLeft, secondTop, std::max(0, fromRight - px(150) - fromLeft), secondHeight);

  const int customizeWidth = px(1500);
  // The Customize box is 100 pixels wide, 17 pixels from the right edge and 5 down; the big name
  // stretches to 6 pixels before it.
  m_customize->setGeometry(w - px(kRightMargin) - customizeWidth, px(80), customizeWidth, px(420));
  const int bigLeft = px(2200);
  m_big->setGeometry(bigLeft, 0, std::max(0, m_customize->x() - px(100) - bigLeft), firstRow - px(kStripHeight));
  // setProgress runs last so the Customize box's visibility uses its new position.
  setProgress(m_fraction);
}

}  // namespace kestra
