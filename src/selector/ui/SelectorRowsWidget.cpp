/*
 * Shows Selector::kRows fixed rows, each an action box beside a name label, with a scroll bar, and
 * turns mouse, wheel and drag input on them into Selector calls. refresh redraws every row from
 * Selector::danceAtRow and the database whenever the Selector reports changed rows or a changed
 * found count, and sets the bar without it signalling back. The event filter on the boxes and
 * labels tells clicks from drags. A drop either hands files to onFilesDrop or passes another
 * panel's entry to the session's trash drop.
 */
#include "selector/ui/SelectorRowsWidget.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDrag>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/Session.h"
#include "programming/DanceColors.h"
#include "programming/ui/DragIcons.h"
#include "programming/ui/DragMime.h"
#include "programming/ui/StoredColor.h"
#include "selector/ui/PlainToolTip.h"

namespace kestra {
namespace {

constexpr int kRowHeight = 20;

}  // namespace

SelectorRowsWidget::SelectorRowsWidget(Session& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
  setObjectName(QStringLiteral("SelectorRows"));
  setAcceptDrops(true);
  auto* grid = new QGridLayout(this);
  grid->setSpacing(1);
  grid->setContentsMargins(0, 0, 0, 0);
  QFont rowFont(QStringLiteral("Arial"));
  rowFont.setPointSize(10);
  for (int r = 0; r < Selector::kRows; ++r) {
    auto* box = new QLabel(this);
    // Each box and name label is watched by eventFilter for clicks, drags and hover.
    box->setFixedSize(16, 16);
    box->setFrameShape(QFrame::Box);
    box->setAlignment(Qt::AlignCenter);
    box->setToolTip(QStringLiteral(" L click: Put dance in Program Queue  |||  R click: Play "
                                   "snippet of dance & show its db data "));
    box->installEventFilter(this);
    // A blank row keeps its place: the 23 rows never move.
    QSizePolicy keep = box->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    box->setSizePolicy(keep);
    auto* name = new QLabel(this);
    name->setTextFormat(Qt::PlainText);
    name->setFont(rowFont);
    name->setAutoFillBackground(true);
    name->setFixedHeight(kRowHeight);
    // A long name is cut at the row's end; it never widens the Selector.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Tracking delivers mouse moves without a button held, which pointerOverRow needs for the
    // hover strip.
    name->setMouseTracking(true);
    name->installEventFilter(this);
    grid->addWidget(box, r, 0);
    grid->addWidget(name, r, 1);
    m_boxes[static_cast<std::size_t>(r)] = box;
    m_names[static_cast<std::size_t>(r)] = name;
  }
  m_bar = new QScrollBar(Qt::Vertical, this);
  m_bar->setPageStep(22);
  QSizePolicy keepBar = m_bar->sizePolicy();
  keepBar.setRetainSizeWhenHidden(true);
  m_bar->setSizePolicy(keepBar);
  // The bar spans every row in column 2 and keeps its width when hidden, so the names don't change
  // width.
  grid->addWidget(m_bar, 0, 2, Selector::kRows, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(Selector::kRows, 1);  // what room is left stays below the rows
  Selector& selector = session.selector();
  // Moving the bar sets the Selector's offset and then asks for focus back on the search box.
  connect(m_bar, &QScrollBar::valueChanged, &selector, &Selector::setOffset);
  connect(m_bar, &QScrollBar::valueChanged, &selector, &Selector::focusSearchRequested);
  connect(&selector, &Selector::rowsChanged, this, &SelectorRowsWidget::refresh);
  connect(&selector, &Selector::foundChanged, this, &SelectorRowsWidget::refresh);
  refresh();
}

QWidget* SelectorRowsWidget::actionBox(int row) const { return m_boxes[static_cast<std::size_t>(row)]; }
QLabel* SelectorRowsWidget::nameLabel(int row) const { return m_names[static_cast<std::size_t>(row)]; }

// A row where danceAtRow is negative gets a blank name and a hidden box that keeps its space.
// Otherwise the name shows the record's display name: bold when preferred is 1, struck out when
// rowStruck says so, coloured as colorOf gives or white. The box shows "V" when the record has a
// video path.
void SelectorRowsWidget::refresh() {
  const Selector& selector = m_session.selector();
  const DanceDatabase& db = m_session.database();
  for (int r = 0; r < Selector::kRows; ++r) {
    QLabel* name = m_names[static_cast<std::size_t>(r)];
    auto* box = static_cast<QLabel*>(m_boxes[static_cast<std::size_t>(r)]);
    const int i = selector.danceAtRow(r);
    if (i < 0) {
      name->clear();
      name->setToolTip(QString());
      name->setStyleSheet(QString());
      box->clear();
      box->setVisible(false);
      continue;
    }
    const DanceRecord& d = db.at(i);
    const int color =
        dance_colors::colorOf(d, m_session.settings(), db.id()).value_or(dance_colors::kWhite);
    QFont f = name->font();
    f.setBold(d.preferred == 1);
    f.setStrikeOut(selector.rowStruck(r));
    name->setFont(f);
    name->setText(d.displayName);
    // The rows' tooltips: the music folder, when the settings ask for it.
    name->setToolTip(m_session.settings().doPathTooltips ? plainToolTip(d.folder) : QString());
    name->setStyleSheet(readableOnStyle(color));
    box->setText(d.videoPath.isEmpty() ? QString() : QStringLiteral("V"));
    box->setVisible(true);
  }
  // Signals are blocked so that setting the range and value here doesn't call setOffset and
  // focusSearchRequested back.
  m_bar->blockSignals(true);
  m_bar->setVisible(selector.scrollBarShown());
  m_bar->setRange(-1, selector.scrollMaximum());
  m_bar->setValue(selector.offset());
  m_bar->blockSignals(false);
}

// The watched object is looked up among the boxes and then among the names. Its index in either
// array is the row.
bool SelectorRowsWidget::eventFilter(QObject* watched, QEvent* event) {
  const auto boxIt = std::find(m_boxes.begin(), m_boxes.end(), watched);
  const auto nameIt = std::find(m_names.begin(), m_names.end(), watched);
  Selector& selector = m_session.selector();
  if (boxIt != m_boxes.end()) {
    const int row = static_cast<int>(boxIt - m_boxes.begin());
    auto* box = static_cast<QLabel*>(*boxIt);
    // A press turns the box yellow until release. A left press calls actionBoxLeft, saying whether
    // Shift is held. A right press emits infoRequested only for a row holding a dance, but calls
    // snippetStart for any row.
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      box->setStyleSheet(QStringLiteral("background: yellow;"));
      if (mouse->button() == Qt::LeftButton)
        selector.actionBoxLeft(row, mouse->modifiers() & Qt::ShiftModifier);
      else if (mouse->button() == Qt::RightButton) {
        if (const int i = selector.danceAtRow(row); i >= 0) Q_EMIT infoRequested(i, box);
        selector.snippetStart(row);
      }
      return true;
    }
    // A release clears the highlight, and a right release ends what the right press started. Any
    // release on a box hands focus back to the search box.
    if (event->type() == QEvent::MouseButtonRelease) {
      box->setStyleSheet(QString());
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        Q_EMIT infoReleased();
        selector.snippetEnd();
      }
      Q_EMIT selector.focusSearchRequested();
      return true;
    }
  } else if (nameIt != m_names.end()) {
    const int row = static_cast<int>(nameIt - m_names.begin());
    const int i = selector.danceAtRow(row);
    // A press on a filled name only records the point and the row; what follows decides between a
    // click and a drag. A press on an empty row is not consumed.
    if (event->type() == QEvent::MouseButtonPress && i >= 0) {
      m_dragStart = static_cast<QMouseEvent*>(event)->position().toPoint();
      m_dragRow = row;
      return true;
    }
    // Every move over a name reports its row for hover, whether or not a button is held.
    if (event->type() == QEvent::MouseMove) {
      Q_EMIT pointerOverName();
      Q_EMIT pointerOverRow(row);
    }
    // A drag starts once the pointer has moved startDragDistance (Manhattan length) from a press
    // on the same row. m_dragRow is cleared first so the release that follows is not taken as a
    // click. The payload carries the Selector as source, the row, the name and the colour, and
    // exec blocks until the drag ends.
    if (event->type() == QEvent::MouseMove && m_dragRow == row && i >= 0 &&
        (static_cast<QMouseEvent*>(event)->position().toPoint() - m_dragStart).manhattanLength() >=
            QApplication::startDragDistance()) {
      m_dragRow = -1;
      const DanceRecord& d = m_session.database().at(i);
      const int color = dance_colors::colorOf(d, m_session.settings(), m_session.currentDatabase())
                            .value_or(dance_colors::kWhite);
      auto* drag = new QDrag(this);
      drag_icons::apply(*drag, m_session.settings().dragIcon);
      drag->setMimeData(drag_mime::encode({DragPayload::Source::Selector, row, d.displayName, color, false}));
      drag->exec(Qt::CopyAction);
      return true;
    }
    // A release on the pressed row with no drag in between is a click, and emits danceClicked when
    // the row holds a dance.
    if (event->type() == QEvent::MouseButtonRelease && m_dragRow == row) {
      m_dragRow = -1;
      if (i >= 0) Q_EMIT danceClicked(i);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// With skipWheelHook set, the default wheel handling runs. Otherwise the vertical delta goes to
// m_wheel, with a callback that passes its step to Selector::wheel.
void SelectorRowsWidget::wheelEvent(QWheelEvent* event) {
  if (m_session.skipWheelHook()) return QWidget::wheelEvent(event);
  m_wheel.add(event->angleDelta().y(), [this](int upDown) { m_session.selector().wheel(upDown); });
  event->accept();
}

}  // namespace kestra

namespace kestra {

// File drags are accepted only when onFilesDrop is set. Other drags are accepted only when their
// data decodes as an entry payload.
void SelectorRowsWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (onFilesDrop && drag_mime::droppedPaths(event->mimeData()))
    drag_mime::acceptAsCopy(event);
  else if (drag_mime::decode(event->mimeData()))
    event->acceptProposedAction();
}

void SelectorRowsWidget::dragMoveEvent(QDragMoveEvent* event) {
  // While files are dragged over the rows, m_fileLabel follows the pointer and lists the paths.
  // Other drags get the default handling.
  if (const auto files = onFilesDrop ? drag_mime::droppedPaths(event->mimeData()) : std::nullopt) {
    drag_mime::acceptAsCopy(event);
    m_fileLabel.follow(this, event->position().toPoint(), files->paths);
    return;
  }
  QWidget::dragMoveEvent(event);
}

void SelectorRowsWidget::dragLeaveEvent(QDragLeaveEvent* event) {
  m_fileLabel.hide();
  QWidget::dragLeaveEvent(event);
}

// Files are accepted when onFilesDrop returns true and ignored otherwise. An entry that decodes is
// accepted and passed to dropOnTrash. Anything else is returned from unaccepted.
void SelectorRowsWidget::dropEvent(QDropEvent* event) {
  m_fileLabel.hide();
  // Files from the file manager are only added to the database.
  if (const auto files = drag_mime::droppedPaths(event->mimeData()); files && onFilesDrop) {
    if (onFilesDrop(files->paths, files->notLocal))
      drag_mime::acceptAsCopy(event);
    else
      event->ignore();
    return;
  }
  // An entry of another panel dropped on the Selector leaves its panel.
  const auto payload = drag_mime::decode(event->mimeData());
  if (!payload) return;
  event->acceptProposedAction();
  m_session.drops().dropOnTrash(*payload);
}

}  // namespace kestra
