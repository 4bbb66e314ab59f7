/*
 * Builds and runs the window the dancers see. The constructor creates the band, the headings, the
 * row and key labels, the picture, the notice, the information box and the screen-height box. It
 * connects them to the session's display controller, its Customize box, the playback controls and
 * the sequencer, then puts this widget as event filter on itself and on every child made so far.
 * render copies a DisplayContent into the labels, and relayout places everything in twips from the
 * band top, the fudge value and the Customize setting, turning twips into pixels at 15 each. Keys,
 * presses, pointer moves, activation and resizes go back to SecondMonitor, and dragging the band
 * stores its centre ratio in the settings.
 */
#include "display/ui/DanceHallDisplay.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Session.h"
#include "display/DisplayLayout.h"
#include "display/SecondMonitor.h"
#include "display/WindowServices.h"
#include "display/ui/DisplayBand.h"
#include "programming/ui/StoredColor.h"

namespace kestra {
namespace {

namespace L = display_layout;

// Integer division truncates: 250 twips give 16 pixels, so twips(px(x)) can come back up to 14
// twips below x.
int px(int twips) { return twips / kTwipsPerPixel; }
int twips(int pixels) { return pixels * kTwipsPerPixel; }
// Turns a stored colour number into a CSS colour name for the style sheets below.
QString css(int bgr) { return storedColor(bgr).name(); }

// Every row, heading, overlay and key label starts hidden in 27-point Arial, left-aligned and
// vertically centred; relayout decides which ones show and sets their real fonts and sizes.
QLabel* rowLabel(QWidget* parent, const QString& name = {}) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);  // dance names and messages, as they stand
  l->setFont(QFont(QStringLiteral("Arial"), 27));
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  l->hide();
  return l;
}

// The clamp keeps a zero or negative size from the layout rules out of setPointSize; 0 becomes 1.
void setFontPoints(QLabel* l, int points) {
  QFont f = l->font();
  f.setPointSize(std::max(1, points));
  l->setFont(f);
}

}  // namespace

DanceHallDisplay::DanceHallDisplay(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session) {
  setObjectName(QStringLiteral("DanceHallDisplay"));
  setWindowTitle(display_content::kTitle);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::black);
  setPalette(p);
  setFocusPolicy(Qt::StrongFocus);
  // The starting size is the layout's design size, converted from twips.
  resize(px(L::kDesignWidth), px(L::kDesignHeight));

  m_band = new DisplayBand(this);
  m_previousHeading = rowLabel(this, QStringLiteral("previousHeading"));
  m_previousHeading->setText(QStringLiteral("Previously:"));
  m_upNextHeading = rowLabel(this, QStringLiteral("upNextHeading"));
  m_upNextHeading->setText(QStringLiteral("Up Next:"));
  // Only the two headings get a fixed white text here; render colours the row labels from the
  // content.
  for (QLabel* h : {m_previousHeading, m_upNextHeading}) h->setStyleSheet(QStringLiteral("color: white;"));
  for (auto& l : m_previous) l = rowLabel(this);
  for (auto& l : m_previousCountry) l = rowLabel(this);
  for (auto& l : m_upNext) l = rowLabel(this);
  for (auto& l : m_upNextColumn) l = rowLabel(this);
  for (auto& l : m_overlay) l = rowLabel(this);
  for (auto& l : m_key) {
    l = rowLabel(this);
    l->setAlignment(Qt::AlignCenter);
  }
  m_picture = new QLabel(this);
  m_picture->setObjectName(QStringLiteral("countryPicture"));
  // The pixmap is stretched to whatever rectangle relayout gives the picture, so its shape comes
  // from the layout's image rule and not from scaling here.
  m_picture->setScaledContents(true);
  m_picture->hide();

  m_notice = new QLabel(this);
  m_notice->setObjectName(QStringLiteral("CustomizeNotice"));
  m_notice->setFont(QFont(QStringLiteral("Arial"), 14));
  m_notice->hide();

  m_info = new QFrame(this);
  m_info->setObjectName(QStringLiteral("Info"));
  m_info->setStyleSheet(QStringLiteral("#Info { background: white; border: 4px solid palette(highlight); }"));
  auto* infoLayout = new QVBoxLayout(m_info);
  m_infoText = new QLabel(m_info);
  m_infoText->setWordWrap(true);
  m_infoText->setFont(QFont(QStringLiteral("Arial"), 16));
  auto* ok = new QPushButton(QStringLiteral("OK"), m_info);
  infoLayout->addWidget(m_infoText);
  infoLayout->addWidget(ok, 0, Qt::AlignRight);
  m_info->hide();
  // OK hides the box, acknowledges the notice with the session, and then hands the keys back to
  // the main window's search box through the controller.
  connect(ok, &QPushButton::clicked, this, [this] {
    hideInfo();
    m_session.notices().acknowledge();
    m_session.secondMonitor().giveKeysBack();
  });

  m_fudgeBox = new QPlainTextEdit(this);
  m_fudgeBox->setObjectName(QStringLiteral("ChangeFudgeFactor"));
  m_fudgeBox->hide();
  // The filter goes on the viewport because mouse presses land there and not on the QPlainTextEdit
  // itself; eventFilter passes these presses to fudgeBoxClicked.
  m_fudgeBox->viewport()->installEventFilter(this);
  m_fudgeExplain = new QLabel(this);
  m_fudgeExplain->setObjectName(QStringLiteral("ExplainFudgeFactorInput"));
  m_fudgeExplain->setStyleSheet(QStringLiteral("color: white;"));
  m_fudgeExplain->hide();

  SecondMonitor& monitor = session.secondMonitor();
  CustomizeBox& customize = monitor.customize();
  QLineEdit* customizeBox = m_band->customizeBox();
  // The filter lets a press on the Customize box reach customize().clicked(); edits typed in the
  // box go to CustomizeBox::typed.
  customizeBox->installEventFilter(this);
  connect(customizeBox, &QLineEdit::textEdited, &customize, &CustomizeBox::typed);
  // CustomizeBox holds the text. Its changed signal rewrites the line edit only when the text
  // differs, because setText would move the cursor on every key. It then updates the notice and
  // lays out again, since a visible notice changes the right-hand obstacle edge.
  connect(&customize, &CustomizeBox::changed, this, [this, &customize] {
    QLineEdit* box = m_band->customizeBox();
    if (box->text() != customize.boxText()) box->setText(customize.boxText());
    m_notice->setText(customize.noticeText());
    m_notice->setStyleSheet(QStringLiteral("color: %1;").arg(css(customize.noticeColor())));
    m_notice->setVisible(customize.noticeVisible());
    // Once the notice has gone, typing on the display is not meant for the box.
    if (!customize.noticeVisible() && box->hasFocus()) setFocus();
    relayout();
  });
  // A layoutChanged from the controller asks for a full relayout, while playback progress and the
  // sequencer's clock go straight to the band.
  connect(&monitor, &SecondMonitor::layoutChanged, this, &DanceHallDisplay::relayout);
  connect(&session.playbackControls(), &PlaybackControls::progressChanged, this,
          &DanceHallDisplay::updateProgress);
  connect(&session.sequencer(), &Sequencer::viewChanged, this, &DanceHallDisplay::updateClock);
  // watchChildren has to run after every child exists, because it reaches only the widgets there
  // at the time of the call.
  watchChildren();
  applyColors();
}

// Mouse tracking makes moves arrive with no button held, which pointerMoved needs to give the
// focus back to the main window.
void DanceHallDisplay::watchChildren() {
  // The black background between the boxes is watched as well.
  setMouseTracking(true);
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
}

// Minimized is tested first, so a window flagged both minimised and maximised reports Minimized.
DisplayWindow::State DanceHallDisplay::windowState() const {
  const Qt::WindowStates s = QWidget::windowState();
  if (s & Qt::WindowMinimized) return State::Minimized;
  if (s & Qt::WindowMaximized) return State::Maximized;
  return State::Normal;
}

void DanceHallDisplay::setWindowStateTo(State state) {
  switch (state) {
    case State::Normal: QWidget::setWindowState(Qt::WindowNoState); break;
    case State::Minimized: QWidget::setWindowState(Qt::WindowMinimized); break;
    case State::Maximized: QWidget::setWindowState(Qt::WindowMaximized); break;
  }
}

// Multiplying by 15 gives exact twips: a pixel geometry of 100,50 800x600 reads as 1500,750
// 12000x9000.
QRect DanceHallDisplay::geometryTwips() const {
  const QRect g = geometry();
  return {twips(g.x()), twips(g.y()), twips(g.width()), twips(g.height())};
}

void DanceHallDisplay::setGeometryTwips(const QRect& r) {
  // Width and height stay at 1 pixel or more, so a stored size of zero or under 15 twips still
  // gives a window; positions are truncated toward zero.
  setGeometry(px(r.x()), px(r.y()), std::max(1, px(r.width())), std::max(1, px(r.height())));
}

// Colours are applied before show so the first frame already uses the current settings.
void DanceHallDisplay::showDisplay() {
  applyColors();
  show();
}

// Does nothing while hidden. m_activatingItself marks the coming WindowActivate as the program's
// own, so event() does not count it as the operator taking the display.
void DanceHallDisplay::bringToFront() {
  if (!isVisible()) return;
  // This activation is the program's own, not the operator's.
  if (!isActiveWindow()) m_activatingItself = true;
  raise();
  activateWindow();
  setFocus();
}

// m_shuttingDown makes closeEvent only remember the geometry, without switching the menu entry
// off; a minimised window is shown normally before the close.
void DanceHallDisplay::closeForShutdown() {
  m_shuttingDown = true;
  if (QWidget::windowState() & Qt::WindowMinimized) showNormal();
  close();
}

// Puts the band midway: in a 9000-twip window with a band of B twips the top is (9000 - B) / 2.
// The spaces above and below go to the controller so later resizes keep the band's share.
void DanceHallDisplay::centerBand() {
  const int h = twips(height());
  m_bandTop = (h - L::kBandHeight) / 2;
  m_bandPlaced = true;
  m_session.secondMonitor().setBandSpaces(m_bandTop, h - m_bandTop - L::kBandHeight);
  relayout();
}

// The layout rule decides the real top from the requested one. The resulting centre ratio goes
// into the settings, where relayout reads it while the band is unplaced, and the controller then
// redraws the display.
void DanceHallDisplay::dragBandTo(int topTwips) {
  const int h = twips(height());
  m_bandTop = L::draggedBandTop(topTwips, h);
  m_bandPlaced = true;
  Settings& s = m_session.settings();
  s.displayCenterRatio = L::centerRatio(m_bandTop, h);
  m_session.secondMonitor().setBandSpaces(m_bandTop, h - m_bandTop - L::kBandHeight);
  relayout();
  m_session.secondMonitor().refreshDisplay();
}

void DanceHallDisplay::showInfo(const QString& text) {
  m_infoText->setText(text);
  // The box starts a quarter of the width in and a third of the height down, is half the width
  // wide, and is a fifth of the height tall but never under 120 pixels; on a 1200x900 window that
  // is 300,300 600x180.
  m_info->setGeometry(width() / 4, height() / 3, width() / 2, std::max(120, height() / 5));
  m_info->show();
  m_info->raise();
}

void DanceHallDisplay::hideInfo() { m_info->hide(); }

void DanceHallDisplay::applyColors() {
  const Settings& s = m_session.settings();
  bool ok = false;
  // panelBackColor is stored as text; when it does not parse as an integer, the button-face
  // constant is used instead.
  const int panel = s.panelBackColor.toInt(&ok);
  m_band->setColors(s.highContrast, ok ? panel : Settings::kButtonFace);
  m_band->setOptions(s.hideClock, s.showDanceDuration);
}

// The content is kept because relayout reads keyHidden, the key count and the overlay flags from
// it. Each Up Next row fills three labels in the same colour (row, column and overlay), and
// relayout shows either the first two or the overlay.
void DanceHallDisplay::render(const DisplayContent& c) {
  m_content = c;
  setWindowTitle(c.title);
  applyColors();
  m_band->setContent(c);
  const auto paint = [](QLabel* l, const QString& text, int color) {
    l->setText(text);
    l->setStyleSheet(QStringLiteral("color: %1; background: black;").arg(css(color)));
  };
  for (int i = 0; i < DisplayContent::kPreviousRows; ++i) {
    const auto& row = c.previous[static_cast<std::size_t>(i)];
    paint(m_previous[static_cast<std::size_t>(i)], row.text, row.color);
    paint(m_previousCountry[static_cast<std::size_t>(i)], row.column, row.color);
  }
  for (int k = 0; k < DisplayContent::kUpNextRows; ++k) {
    const auto& row = c.upNext[static_cast<std::size_t>(k)];
    paint(m_upNext[static_cast<std::size_t>(k)], row.text, row.color);
    paint(m_upNextColumn[static_cast<std::size_t>(k)], row.column, row.color);
    paint(m_overlay[static_cast<std::size_t>(k)], row.text, row.color);
  }
  // Key boxes past the content's key list are cleared, and relayout hides them because it shows
  // only indices below key.size().
  for (std::size_t i = 0; i < m_key.size(); ++i) {
    if (i < c.key.size()) {
      m_key[i]->setText(c.key[i].caption);
      m_key[i]->setStyleSheet(QStringLiteral("background: %1; color: %2;")
                                  .arg(css(c.key[i].color), c.key[i].blackText ? QStringLiteral("black")
                                                                               : QStringLiteral("white")));
    } else {
      m_key[i]->clear();
    }
  }
  loadPicture(c.picture);
  relayout();
}

// The same path twice does not reload the file. An empty path or a file that fails to load gives a
// null pixmap and an empty size, which relayout hands to the image rule along with the countries
// setting.
void DanceHallDisplay::loadPicture(const QString& path) {
  if (path == m_picturePath) return;
  m_picturePath = path;
  QPixmap pixmap;
  if (!path.isEmpty()) pixmap.load(path);
  m_picture->setPixmap(pixmap);
  m_pictureSize = pixmap.isNull() ? QSize() : pixmap.size();
}

// All the work is done in twips, and values turn into pixels only when a geometry is set. The
// first call places the band from the stored centre ratio, using 0.5 when the ratio lies outside
// 0..1: with h 9000 and ratio 0.5 the top is 4500 less half the band height. Each call then runs
// the top through adjustBarIfTooExtreme again, so a top that comes from a resize or a drag is
// checked the same way.
void DanceHallDisplay::relayout() {
  const Settings& s = m_session.settings();
  SecondMonitor& monitor = m_session.secondMonitor();
  const int w = twips(width());
  const int h = twips(height());
  if (!m_bandPlaced) {
    const double ratio = s.displayCenterRatio >= 0 && s.displayCenterRatio <= 1 ? s.displayCenterRatio : 0.5;
    m_bandTop = L::adjustBarIfTooExtreme(static_cast<int>(ratio * h - L::kBandHeight / 2.0), h);
    m_bandPlaced = true;
    // Later resizes keep this share of the space above and below.
    monitor.setBandSpaces(m_bandTop, h - m_bandTop - L::kBandHeight);
  }
  m_bandTop = L::adjustBarIfTooExtreme(m_bandTop, h);
  m_band->setGeometry(0, px(m_bandTop), width(), px(L::kBandHeight));
  const int customize = s.displayCustomize;
  const int fudge = monitor.fudge();

  // Picture and notices above the band, at the right.
  const L::Image img = L::image(m_bandTop, w, h, m_pictureSize.width(), m_pictureSize.height(),
                                s.countriesForPrevious || m_pictureSize.isEmpty());
  m_picture->setGeometry(px(img.left), px(img.top), px(img.width), px(img.height));
  m_picture->setVisible(img.visible);
  // obstacleLeft is the left edge of whatever stands above the band at the right (the picture, or
  // the notice when it is further left), or the window width when neither shows; the column rule
  // takes it as a limit.
  int obstacleLeft = img.visible ? img.left : w;
  if (m_notice->isVisible()) {
    const QSize size = m_notice->sizeHint();
    // The notice sits 300 twips (20 pixels) in from the right edge, with its bottom 100 twips (6
    // pixels) above the band.
    m_notice->setGeometry(width() - size.width() - px(300), px(m_bandTop) - size.height() - px(100),
                          size.width(), size.height());
    obstacleLeft = std::min(obstacleLeft, twips(m_notice->x()));
  }

  // The colour key and the Up Next column beside it.
  const L::Legend legend = L::legend(h, w, fudge, m_bandTop, s.hideLegend);
  // All key boxes take the width of the widest caption plus 16 pixels, measured after the legend
  // font is set, so they share one left edge before the legend's right.
  int keyWidth = 0;
  for (std::size_t i = 0; i < m_key.size(); ++i) {
    QLabel* box = m_key[i];
    setFontPoints(box, legend.fontPoints);
    keyWidth = std::max(keyWidth, QFontMetrics(box->font()).horizontalAdvance(box->text()) + 16);
  }
  const bool keyShown = legend.shown && !m_content.keyHidden;
  // A hidden key leaves keyLeft at the window width, which gives the columns the full width.
  const int keyLeft = keyShown ? legend.right - twips(keyWidth) : w;
  for (std::size_t i = 0; i < m_key.size(); ++i) {
    QLabel* box = m_key[i];
    const bool used = keyShown && i < m_content.key.size();
    box->setVisible(used);
    // Each box is one pitch tall less 2 pixels, which leaves a gap between keys.
    if (used) box->setGeometry(px(keyLeft), px(legend.tops[i]), keyWidth, px(legend.pitch) - 2);
  }
  const L::Columns cols = L::columns(w, keyLeft, obstacleLeft);

  // Previously.
  const L::Rows prev = L::previousRows(m_bandTop, customize);
  m_previousHeading->setVisible(prev.heading);
  if (prev.heading) {
    setFontPoints(m_previousHeading, prev.fontPoints);
    // The heading is as wide as its text plus 200 twips (13 pixels).
    const int textWidth = QFontMetrics(m_previousHeading->font()).horizontalAdvance(m_previousHeading->text());
    m_previousHeading->setGeometry(px(cols.rowLeft), px(prev.headingTop), textWidth + px(200), px(prev.headingHeight));
  }
  for (int i = 0; i < DisplayContent::kPreviousRows; ++i) {
    QLabel* row = m_previous[static_cast<std::size_t>(i)];
    QLabel* country = m_previousCountry[static_cast<std::size_t>(i)];
    const bool used = i < prev.count;
    row->setVisible(used);
    // The country column shows only when countries are set for Previously and no Customize notice
    // is visible.
    country->setVisible(used && s.countriesForPrevious && !m_notice->isVisible());
    if (!used) continue;
    setFontPoints(row, prev.fontPoints);
    setFontPoints(country, prev.fontPoints);
    const int top = prev.tops[static_cast<std::size_t>(i)];
    row->setGeometry(px(cols.rowLeft), px(top), px(cols.previousWidth), px(prev.rowHeight));
    country->setGeometry(px(cols.columnLeft), px(top), px(cols.columnWidth), px(prev.rowHeight));
  }

  // Up Next.
  const L::Rows next = L::upNextRows(h, fudge, m_bandTop, customize);
  m_upNextHeading->setVisible(next.heading);
  if (next.heading) {
    setFontPoints(m_upNextHeading, next.fontPoints);
    const int textWidth = QFontMetrics(m_upNextHeading->font()).horizontalAdvance(m_upNextHeading->text());
    m_upNextHeading->setGeometry(px(cols.rowLeft), px(next.headingTop), textWidth + px(200), px(next.headingHeight));
  }
  for (int k = 0; k < DisplayContent::kUpNextRows; ++k) {
    QLabel* row = m_upNext[static_cast<std::size_t>(k)];
    QLabel* column = m_upNextColumn[static_cast<std::size_t>(k)];
    QLabel* overlay = m_overlay[static_cast<std::size_t>(k)];
    const bool used = k < next.count;
    // A row flagged overlay hides its row and column labels and shows the overlay label, which
    // runs overlayWidth from the row's left.
    const bool over = used && m_content.upNext[static_cast<std::size_t>(k)].overlay;
    row->setVisible(used && !over);
    column->setVisible(used && !over);
    overlay->setVisible(over);
    if (!used) continue;
    for (QLabel* l : {row, column, overlay}) setFontPoints(l, next.fontPoints);
    const int top = next.tops[static_cast<std::size_t>(k)];
    row->setGeometry(px(cols.rowLeft), px(top), px(cols.upNextWidth), px(next.rowHeight));
    column->setGeometry(px(cols.columnLeft), px(top), px(cols.columnWidth), px(next.rowHeight));
    overlay->setGeometry(px(cols.rowLeft), px(top), px(cols.overlayWidth), px(next.rowHeight));
  }

  // The screen-height box is 4000 twips wide and 300 twips in from the right edge, with its top
  // 550 twips above the band; its explanation ends 600 twips above the band, and neither goes
  // above the window's top.
  if (m_fudgeBox->isVisible()) {
    m_fudgeExplain->adjustSize();
    m_fudgeExplain->move(width() - m_fudgeExplain->width() - px(300), std::max(0, px(m_bandTop) - m_fudgeExplain->height() - px(600)));
    m_fudgeBox->setGeometry(width() - px(4000) - px(300), std::max(0, px(m_bandTop) - px(550)), px(4000), px(500));
  }
  // Raising keeps the information box above the screen-height box and its label, which were
  // created after it.
  m_info->raise();
  // Progress and clock follow because the band has just been given its new geometry.
  updateProgress();
  updateClock();
}

void DanceHallDisplay::updateProgress() {
  if (!(m_session.settings().displayFlags & Settings::kDisplayOnSecondMonitor)) return;
  // Works only while the second-monitor flag is set; setProgress clamps the fraction to 0..1.
  m_band->setProgress(m_session.playbackControls().progressPosition() / 3900.0);
}

void DanceHallDisplay::updateClock() {
  const Sequencer::View& v = m_session.sequencer().view();
  // An empty clock leaves the last text in place; the AM/PM part is lower-cased and joined on with
  // no space.
  if (v.clock.isEmpty()) return;
  m_band->setClockText(v.clock + v.clockAmPm.toLower());
}

bool DanceHallDisplay::event(QEvent* event) {
  // A press on the title bar or the frame reaches the window manager, not
  // the program; what shows of it is the activation, and a move or resize.
  if (event->type() == QEvent::WindowActivate) {
    // An activation by the operator counts like a key on the display. The flag is cleared on every
    // activation, so it covers only the one that bringToFront caused.
    if (!m_activatingItself) m_session.secondMonitor().keepMonitorOn();
    m_activatingItself = false;
  }
  const bool handled = QWidget::event(event);
  // The keys go to the display itself (its function keys), not to a box.
  if (event->type() == QEvent::WindowActivate && !focusWidget()) setFocus(Qt::ActiveWindowFocusReason);
  return handled;
}

void DanceHallDisplay::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // A move while visible is taken as the operator's, the same as a key on the display.
  if (isVisible()) m_session.secondMonitor().keepMonitorOn();
}

// When the controller holds non-zero spaces, the band top is worked out again from the new height
// and those spaces. While hidden only the layout is redone; while visible a normal-state geometry
// is remembered, and maximised or minimised sizes are not.
void DanceHallDisplay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  SecondMonitor& monitor = m_session.secondMonitor();
  if (isVisible()) monitor.keepMonitorOn();  // moved or resized by hand: no reset now
  const int h = twips(height());
  // The band keeps its share of the space above and below it.
  if (m_bandPlaced && monitor.spaceAbove() + monitor.spaceBelow() > 0)
    m_bandTop = L::bandTopAfterResize(h, monitor.spaceAbove(), monitor.spaceBelow());
  if (!isVisible()) {
    relayout();
    return;
  }
  if (windowState() == State::Normal) monitor.rememberGeometry();
  monitor.refreshDisplay();  // draws and lays out again
}

void DanceHallDisplay::keyPressEvent(QKeyEvent* event) {
  SecondMonitor& monitor = m_session.secondMonitor();
  const int key = event->key();
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  // Qt's F1..F12 key codes run in order, so all twelve are passed on as 1..12 with the Shift
  // state.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
    monitor.functionKey(key - Qt::Key_F1 + 1, shift);
    return;
  }
  // Printable text goes to the controller for the main window's search box; other keys hold the
  // focus on the display and then go to the default handling.
  if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
    monitor.characterTyped();
    return;
  }
  monitor.keepMonitorOn();
  QWidget::keyPressEvent(event);
}

void DanceHallDisplay::closeEvent(QCloseEvent* event) {
  // Closed by the operator, the controller switches the menu entry off; at shutdown only the
  // geometry is remembered. The close is accepted either way.
  if (!m_shuttingDown) m_session.secondMonitor().closedByUser();
  else m_session.secondMonitor().rememberGeometry();
  event->accept();
}

void DanceHallDisplay::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // Each focus gain starts the keep-focus timer again and applies the settings' colours.
  m_session.secondMonitor().keepFocusTimer().start();
  applyColors();
}

// The box takes two clicks. The first clears the instructions so a number can be typed, and the
// second hides the box and its label and hands the typed text to setFudgeText.
void DanceHallDisplay::fudgeBoxClicked() {
  SecondMonitor& monitor = m_session.secondMonitor();
  if (!m_fudgeTyping) {
    m_fudgeTyping = true;
    m_fudgeBox->clear();
    return;
  }
  m_fudgeTyping = false;
  m_fudgeBox->hide();
  m_fudgeExplain->hide();
  monitor.setFudgeText(m_fudgeBox->toPlainText());
}

bool DanceHallDisplay::eventFilter(QObject* watched, QEvent* event) {
  SecondMonitor& monitor = m_session.secondMonitor();
  auto* widget = qobject_cast<QWidget*>(watched);
  // Presses in the screen-height box are counted here but not consumed, so the text cursor still
  // moves.
  if (watched == m_fudgeBox->viewport() && event->type() == QEvent::MouseButtonPress) {
    fudgeBoxClicked();
    return false;
  }
  // onBand covers the band and any widget inside it, so a left press on any of them starts a drag.
  const bool onBand = widget && (widget == m_band || m_band->isAncestorOf(widget));
  switch (event->type()) {
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Positions are mapped into this window's pixels from whichever child reported them; an
      // event from a non-widget maps to 0,0.
      const QPoint at = widget ? widget->mapTo(this, mouse->position().toPoint()) : QPoint();
      if (m_dragging) {
        // While dragging, the band top follows the pointer less the offset taken at the press, so
        // the band moves without jumping; the move is consumed.
        dragBandTo(twips(at.y() - m_dragOffset));
        return true;
      }
      monitor.pointerMoved({twips(at.x()), twips(at.y())});
      return false;
    }
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      monitor.keepMonitorOn();
      // Shift+press on the picture opens the screen-height box and consumes the press;
      // m_fudgeTyping false means the next press in the box clears the instructions.
      if (watched == m_picture && (mouse->modifiers() & Qt::ShiftModifier)) {
        // The screen-height correction, typed in a box above the band.
        m_fudgeBox->setPlainText(QStringLiteral("Test ScreenHeight correction\nCLICK AGAIN when done"));
        m_fudgeExplain->setText(QStringLiteral(" Fudge for screenheight currently: ") +
                                QString::number(monitor.fudge()) + QStringLiteral("\nClick when done with input"));
        m_fudgeTyping = false;
        m_fudgeBox->show();
        m_fudgeExplain->show();
        relayout();
        return true;
      }
      // A press on the Customize box goes to CustomizeBox; the box lies inside the band, so a left
      // press there also starts a drag.
      if (watched == m_band->customizeBox()) monitor.customize().clicked();
      if (onBand && mouse->button() == Qt::LeftButton) {
        m_dragging = true;
        monitor.setBandDragging(true);
        // The offset is the press's distance below the band top in pixels: a press at y 310 with
        // the band at 300 gives 10.
        m_dragOffset = widget->mapTo(this, mouse->position().toPoint()).y() - m_band->y();
      }
      return false;
    }
    case QEvent::MouseButtonRelease:
      // Releasing ends the drag for both this window and the controller; the release itself is not
      // consumed.
      if (m_dragging) {
        m_dragging = false;
        monitor.setBandDragging(false);
      }
      return false;
    default:
      return false;
  }
}

}  // namespace kestra
