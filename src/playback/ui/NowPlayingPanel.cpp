/*
 * Builds the transport panel out of labels, buttons, the progress bar and the tab boxes, and wires
 * each control straight to the Sequencer. refresh redraws the whole panel from Sequencer::View and
 * PlaybackControls. It runs on each viewChanged and nowPlayingChanged signal, and once at the end
 * of construction. Three things are placed by hand, not by a layout: the Stopped and teaser
 * overlays inside Now Playing, and the tab boxes, which sit over a spacer above the bar. An event
 * filter places them again when those widgets resize or move, and it turns Play releases into a
 * plain or a delayed start.
 */
#include "playback/ui/NowPlayingPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Session.h"
#include "playback/Sequencer.h"
#include "playback/ui/DropLabel.h"
#include "playback/ui/ProgressBar.h"
#include "playback/ui/TabBoxes.h"

namespace kestra {
namespace {

// Makes the label bold and adds extra to its point size, then returns the same label so a widget
// can be created and styled in one expression. For example, a 9-point font with extra 6 becomes
// 15-point bold.
QLabel* bold(QLabel* label, int extra = 0) {
  QFont f = label->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + extra);
  label->setFont(f);
  return label;
}

}  // namespace

NowPlayingPanel::NowPlayingPanel(Session& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
  setObjectName(QStringLiteral("NowPlayingPanel"));
  Sequencer& seq = session.sequencer();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  // The heading is a DropLabel so that a dance dropped on it plays at once, the same as a drop on
  // Now Playing.
  auto* headingDrop = new DropLabel(QString(), this);
  m_heading = bold(headingDrop);
  playDroppedDances(headingDrop, seq);
  m_nowPlaying = new DropLabel(QString(), this);
  m_nowPlaying->setObjectName(QStringLiteral("nowPlaying"));
  // Plain text format shows dance names literally, even when they contain characters Qt would
  // otherwise read as rich text.
  m_nowPlaying->setTextFormat(Qt::PlainText);
  bold(m_nowPlaying, 6);
  m_nowPlaying->setMinimumHeight(36);
  playDroppedDances(m_nowPlaying, seq);
  // "Stopped" and "Teaser in Progress" stand over the Now Playing text, so
  // that showing them moves nothing; a drop on them reaches Now Playing.
  m_stopped = bold(new QLabel(QStringLiteral("Stopped"), m_nowPlaying), 4);
  m_stopped->setObjectName(QStringLiteral("stopped"));
  m_stopped->setStyleSheet(QStringLiteral("color: red;"));
  m_teaser = bold(new QLabel(QStringLiteral("Teaser in Progress"), m_nowPlaying));
  m_teaser->setStyleSheet(QStringLiteral("color: rgb(0,128,0);"));
  // The overlays are children of Now Playing and outside any layout, so the filter catches its
  // resizes and calls placeOverlays.
  m_nowPlaying->installEventFilter(this);
  auto* fromRow = new QHBoxLayout;
  // Its text switches between "From:" and "By:" in refresh, depending on the current database's
  // setting.
  m_fromHeading = new DropLabel(QStringLiteral("From:"), this);
  playDroppedDances(m_fromHeading, seq);
  m_from = new QLabel(this);
  m_from->setTextFormat(Qt::PlainText);
  fromRow->addWidget(m_fromHeading);
  fromRow->addWidget(m_from, 1);
  layout->addWidget(m_heading);
  layout->addWidget(m_nowPlaying);
  layout->addLayout(fromRow);

  auto* dates = new QHBoxLayout;
  m_lastPlayed = new QLabel(this);
  m_lastTaught = new QLabel(this);
  dates->addWidget(new QLabel(QStringLiteral("Last Played:"), this));
  dates->addWidget(m_lastPlayed);
  dates->addSpacing(12);
  dates->addWidget(new QLabel(QStringLiteral("Last Taught:"), this));
  dates->addWidget(m_lastTaught);
  dates->addStretch(1);
  layout->addLayout(dates);

  auto* buttons = new QHBoxLayout;
  m_prev = new QPushButton(QStringLiteral("Prev"), this);
  m_play = new QPushButton(QStringLiteral("Play"), this);
  m_play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  m_pause = new QPushButton(QStringLiteral("Pause"), this);
  m_stop = new QPushButton(QStringLiteral("Stop"), this);
  m_stop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
  m_next = new QPushButton(QStringLiteral("Next"), this);
  m_delay = new QPushButton(this);
  m_delay->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  m_delay->setToolTip(QStringLiteral(" Click clockface to start dance after a delay "));
  m_playCd = new QPushButton(QStringLiteral("Play CD"), this);
  m_playCd->setObjectName(QStringLiteral("playCd"));
  for (QPushButton* b : {m_prev, m_play, m_pause, m_stop, m_next, m_delay, m_playCd}) buttons->addWidget(b);
  layout->addLayout(buttons);
  // Play has no clicked connection. Its mouse release is caught in eventFilter, so that Shift can
  // choose the delayed start.
  m_play->installEventFilter(this);
  connect(m_prev, &QPushButton::clicked, &seq, &Sequencer::previousPressed);
  connect(m_pause, &QPushButton::clicked, &seq, &Sequencer::pausePressed);
  // Stop goes through a lambda so it can pass true to stopPressed; the other buttons connect
  // directly to their sequencer slots.
  connect(m_stop, &QPushButton::clicked, &seq, [&seq] { seq.stopPressed(true); });
  connect(m_next, &QPushButton::clicked, &seq, &Sequencer::nextPressed);
  connect(m_delay, &QPushButton::clicked, &seq, &Sequencer::playAfterDelay);

  auto* progress = new QHBoxLayout;
  m_light = new QLabel(this);
  m_light->setFixedSize(14, 14);
  m_bar = new ProgressBar(this);
  // A click seeks to the bar unit under the pointer, in the range 0..3900.
  m_bar->onClick = [&seq](int units) { seq.seekTo(units); };
  m_elapsed = new QLabel(this);
  m_elapsed->setObjectName(QStringLiteral("elapsed"));
  m_total = new QLabel(this);
  m_total->setObjectName(QStringLiteral("total"));
  progress->addWidget(m_light);
  progress->addWidget(m_bar, 1);
  progress->addWidget(m_elapsed);
  progress->addWidget(new QLabel(QStringLiteral("/"), this));
  progress->addWidget(m_total);
  // The tab boxes stand in a row of their own just over the bar.
  m_tabs = new TabBoxes(session.tabs(), this);
  // The tab strip is not in the layout. This spacing, one box high, keeps room for it above the
  // bar, and placeTabs then lays the strip over that room.
  layout->addSpacing(m_tabs->box(0)->sizeHint().height());
  layout->addLayout(progress);
  // Watching the bar's resize and move events keeps the tab strip lined up with the bar.
  m_bar->installEventFilter(this);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Pause time between dances:"), this), 0, 0);
  m_pauseBox = new QLineEdit(this);
  m_pauseBox->setObjectName(QStringLiteral("pauseBox"));
  m_pauseBox->setMaximumWidth(50);
  grid->addWidget(m_pauseBox, 0, 1);
  // Each edit goes to the sequencer as it is typed. refresh leaves the box alone while the box has
  // focus.
  connect(m_pauseBox, &QLineEdit::textEdited, &seq, &Sequencer::setPauseBoxText);
  m_clock = bold(new QLabel(this), 2);
  m_clockAmPm = new QLabel(this);
  grid->addWidget(m_clock, 1, 0, Qt::AlignRight);
  grid->addWidget(m_clockAmPm, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Program Finish:"), this), 2, 0, Qt::AlignRight);
  m_finish = bold(new QLabel(this));
  m_finishAmPm = new QLabel(this);
  auto* finish = new QHBoxLayout;
  finish->addWidget(m_finish);
  finish->addWidget(m_finishAmPm);
  grid->addLayout(finish, 2, 1);
  layout->addLayout(grid);

  m_video = new DropLabel(QStringLiteral(" Drag Dance Here to Play Video"), this);
  m_video->setObjectName(QStringLiteral("videoZone"));
  m_video->setStyleSheet(QStringLiteral("background: black; color: white;"));
  // On enter, the sequencer gives a caption for the dragged dance. Only the exact no-video caption
  // is shown as text; any other caption only tints the zone.
  m_video->onEnter = [this, &seq](const DragPayload& p) {
    const QString caption = seq.videoZoneCaption(p.text);
    if (caption == QLatin1String("No Video to Play!"))
      m_video->setText(caption);
    else
      m_video->setStyleSheet(QStringLiteral("background: rgb(160,60,60); color: white;"));
  };
  // Puts back the idle text and the black background. Both leave and drop use it, so the zone
  // never stays tinted or relabelled.
  const auto restoreVideo = [this] {
    m_video->setText(QStringLiteral(" Drag Dance Here to Play Video"));
    m_video->setStyleSheet(QStringLiteral("background: black; color: white;"));
  };
  m_video->onLeave = restoreVideo;
  m_video->onDrop = [restoreVideo](const DragPayload&) { restoreVideo(); };
  layout->addWidget(m_video);

  connect(&seq, &Sequencer::viewChanged, this, &NowPlayingPanel::refresh);
  connect(&session.playbackControls(), &PlaybackControls::nowPlayingChanged, this,
          &NowPlayingPanel::refresh);
  // The marker position goes straight to the bar on each progressChanged signal, without a full
  // refresh.
  connect(&session.playbackControls(), &PlaybackControls::progressChanged, m_bar,
          &ProgressBar::setMarker);
  // The first refresh fills every label before any signal arrives.
  refresh();
}

QLabel* NowPlayingPanel::nowPlayingLabel() const { return m_nowPlaying; }

void NowPlayingPanel::refresh() {
  const Sequencer::View& v = m_session.sequencer().view();
  m_heading->setText(v.heading);
  m_nowPlaying->setText(m_session.playbackControls().nowPlaying());
  m_stopped->setVisible(v.stoppedShown);
  m_teaser->setVisible(v.teaserShown);
  // Both overlays are placed whether they are shown or not, so the teaser always sits where it
  // would be if Stopped were showing.
  placeOverlays();
  m_from->setText(v.from);
  // The database names the country or the choreographer.
  const auto db = static_cast<std::size_t>(database_id::index(m_session.currentDatabase()));
  m_fromHeading->setText(m_session.settings().showCountryNotChoreographer[db] ? QStringLiteral("From:")
                                                                             : QStringLiteral("By:"));
  m_lastPlayed->setText(v.lastPlayed);
  m_lastTaught->setText(v.lastTaught);
  m_pause->setText(v.pauseCaption);
  m_pause->setStyleSheet(v.pauseCyan ? QStringLiteral("background: cyan;") : QString());
  m_play->setEnabled(v.playEnabled);
  m_pause->setEnabled(v.pauseEnabled);
  m_bar->setGreen(v.markerGreen);
  m_light->setStyleSheet(v.markerGreen ? QStringLiteral("background: rgb(0,200,0); border-radius: 7px;")
                                       : QStringLiteral("background: rgb(220,0,0); border-radius: 7px;"));
  m_elapsed->setText(v.elapsed);
  m_total->setText(v.total);
  // The box is rewritten only when it lacks focus and its text differs. This way the view never
  // overwrites text being typed, and a set with the same value does not move the cursor.
  if (!m_pauseBox->hasFocus() && m_pauseBox->text() != v.pauseBox) m_pauseBox->setText(v.pauseBox);
  m_clock->setText(v.clock);
  m_clockAmPm->setText(v.clockAmPm);
  m_finish->setText(v.finish);
  m_finishAmPm->setText(v.finishAmPm);
}

void NowPlayingPanel::placeOverlays() {
  // At the right end of the Now Playing box, the teaser note left of "Stopped".
  int right = m_nowPlaying->width();
  for (QLabel* l : {m_stopped, m_teaser}) {
    const QSize size = l->sizeHint();
    right -= size.width();
    l->setGeometry(right, (m_nowPlaying->height() - size.height()) / 2, size.width(), size.height());
    l->raise();
  }
}

void NowPlayingPanel::placeTabs() {
  // Lays the strip over the bar's full width, one box high, ending at the bar's top edge. The bar
  // and the strip both have this panel as parent, so their coordinates match.
  const int h = m_tabs->box(0)->sizeHint().height();
  m_tabs->setGeometry(m_bar->x(), m_bar->y() - h, m_bar->width(), h);
}

bool NowPlayingPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_nowPlaying && event->type() == QEvent::Resize) placeOverlays();
  if (watched == m_bar && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) placeTabs();
  // Play is a plain click; Shift+click plays after the delay.
  if (watched == m_play && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Only a left-button release inside the enabled button counts, like a normal click; releasing
    // outside the button does nothing here.
    if (mouse->button() == Qt::LeftButton && m_play->isEnabled() &&
        m_play->rect().contains(mouse->position().toPoint())) {
      if (mouse->modifiers() & Qt::ShiftModifier)
        m_session.sequencer().playAfterDelay();
      else
        m_session.sequencer().playPressed();
      // The release is consumed, so QPushButton never sees it; setDown(false) clears the pressed
      // look by hand.
      m_play->setDown(false);
      return true;
    }
  }
  // Every other event, including Play releases that did not count, goes on as usual.
  return QWidget::eventFilter(watched, event);
}

}  // namespace kestra
