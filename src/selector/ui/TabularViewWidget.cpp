/*
 * Shows the database as a fixed grid whose rows are filled by TabularList, with its own scroll bar
 * and a top bar of count, hint and buttons. Scrolling, sorting and edit mode all live in the list;
 * when the list emits changed, refresh rewrites every cell, colour and header. Mouse events on the
 * table viewport go through eventFilter: a right press opens an in-place editor, a left press on a
 * name arms either a drag or a click, and the wheel scrolls. Opening and closing an editor
 * disables the scrolling and mode buttons until the editor is closed again.
 */
#include "selector/ui/TabularViewWidget.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/Session.h"
#include "programming/DanceColors.h"
#include "programming/ui/DragIcons.h"
#include "programming/ui/DragMime.h"
#include "programming/ui/StoredColor.h"
#include "selector/TabularList.h"
#include "selector/ui/TabularEditors.h"

namespace kestra {
namespace {

// These are the captions of the columns before Repertoire0; the repertoire headers are filled from
// settings in refresh.
const char* const kHeaders[] = {"Dance Name", "Type",    "Energy",  "Complexity", "Style",
                                "Choreographer", "Year", "Country", "Comment"};

}  // namespace

TabularViewWidget::TabularViewWidget(Session& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
  setObjectName(QStringLiteral("TabularView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  m_label = new QLabel(this);
  m_label->setObjectName(QStringLiteral("tabularCount"));
  m_hint = new QLabel(this);
  m_edit = new QPushButton(this);
  m_left = new QPushButton(QStringLiteral("<----"), this);
  m_right = new QPushButton(QStringLiteral("---->"), this);
  m_normal = new QPushButton(QStringLiteral("&Normal View"), this);
  top->addWidget(m_label);
  top->addWidget(m_hint, 1);
  top->addWidget(m_edit);
  top->addWidget(m_left);
  top->addWidget(m_right);
  top->addWidget(m_normal);
  layout->addLayout(top);

  auto* body = new QHBoxLayout;
  // Every cell gets its item once, here, so refresh and the year preview can always use item(r, c)
  // without checking for null.
  m_table = new QTableWidget(TabularList::kRows, TabularList::kColumns, this);
  m_table->setObjectName(QStringLiteral("tabularTable"));
  m_table->verticalHeader()->hide();
  // The table's own vertical bar is turned off. m_bar drives the list's first row, and the table
  // only ever shows the rows the list fills.
  m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Editing, selection and focus are turned off on the table; all input comes through the viewport
  // event filter installed below.
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setSelectionMode(QAbstractItemView::NoSelection);
  m_table->setFocusPolicy(Qt::NoFocus);
  m_table->horizontalHeader()->setSectionsClickable(true);
  for (int r = 0; r < TabularList::kRows; ++r) {
    m_table->setRowHeight(r, 18);
    for (int c = 0; c < TabularList::kColumns; ++c) m_table->setItem(r, c, new QTableWidgetItem);
  }
  for (int c = 0; c < TabularList::kColumns; ++c)
    m_table->setHorizontalHeaderItem(
        c, new QTableWidgetItem(c < TabularList::Repertoire0 ? QString::fromLatin1(kHeaders[c]) : QString()));
  m_table->setColumnWidth(TabularList::Name, 220);
  for (int c = TabularList::Repertoire0; c < TabularList::kColumns; ++c) m_table->setColumnWidth(c, 40);
  m_table->viewport()->installEventFilter(this);
  body->addWidget(m_table, 1);
  m_bar = new QScrollBar(Qt::Vertical, this);
  m_bar->setPageStep(TabularList::kRows);
  body->addWidget(m_bar);
  layout->addLayout(body, 1);

  m_editors = new TabularEditors(session, this);
  TabularList& list = session.selector().tabular();
  connect(&list, &TabularList::changed, this, &TabularViewWidget::refresh);
  connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &TabularViewWidget::headerClicked);
  // Moving the bar sets the list's first row. refresh blocks the bar's signals while it sets the
  // value, so the list and the bar do not feed each other.
  connect(m_bar, &QScrollBar::valueChanged, &list, &TabularList::setFirstRow);
  connect(m_edit, &QPushButton::clicked, this, [&list] { list.setEditing(!list.editing()); });
  connect(m_left, &QPushButton::clicked, this, [this] { setCommentWide(true); });
  connect(m_right, &QPushButton::clicked, this, [this] { setCommentWide(false); });
  connect(m_editors, &TabularEditors::openChanged, this, &TabularViewWidget::editorStateChanged);
  // The preview writes straight into the year item and leaves the list unchanged; the next refresh
  // writes the stored value back.
  connect(m_editors, &TabularEditors::yearPreview, this, [this](int row, int value) {
    m_table->item(row, TabularList::Year)->setText(QString::number(value));
  });
  refresh();
}

TabularViewWidget::~TabularViewWidget() = default;

bool TabularViewWidget::editorOpen() const { return m_editors->isOpen(); }
bool TabularViewWidget::commentEditorOpen() const { return m_editors->commentOpen(); }

void TabularViewWidget::refresh() {
  const TabularList& list = m_session.selector().tabular();
  const DanceDatabase& db = m_session.database();
  const Settings& s = m_session.settings();
  const DatabaseId id = m_session.currentDatabase();
  // Every cell is reset to the default brushes and to non-bold first, so a name colour does not
  // stay on a row that now shows another dance or none.
  for (int r = 0; r < TabularList::kRows; ++r) {
    const int i = list.danceAtRow(r);
    for (int c = 0; c < TabularList::kColumns; ++c) {
      QTableWidgetItem* item = m_table->item(r, c);
      item->setText(list.cellText(r, c));
      item->setBackground(QBrush());
      item->setForeground(QBrush());
      QFont f = item->font();
      f.setBold(false);
      if (c == TabularList::Name && i >= 0) {
        // A dance with no colour from the colour rule is drawn on white. The text is black or
        // white according to blackTextOn, and the name is bold when preferred is 1.
        const int color = dance_colors::colorOf(db.at(i), s, id).value_or(dance_colors::kWhite);
        item->setBackground(storedColor(color));
        item->setForeground(dance_colors::blackTextOn(color) ? Qt::black : Qt::white);
        f.setBold(db.at(i).preferred == 1);
      }
      item->setFont(f);
    }
  }
  for (int bit = 0; bit < 8; ++bit) {
    QTableWidgetItem* header = m_table->horizontalHeaderItem(TabularList::Repertoire0 + bit);
    const QString caption = s.repertoireCaption(id, bit);
    // Repertoire headers show the first four characters of their caption, and the tooltip holds
    // the full caption.
    header->setText(caption.left(4));
    header->setToolTip(caption);
  }
  const bool editing = list.editing();
  for (int c = 0; c < TabularList::kColumns; ++c)
    m_table->horizontalHeaderItem(c)->setForeground(editing ? QBrush(Qt::red) : QBrush());
  m_edit->setText(editing ? QStringLiteral("lock") : QStringLiteral("edit"));
  m_hint->setText(editing ? QStringLiteral("Click the 'lock' button to exit edit mode -->")
                          : QStringLiteral("Click a column header to sort on that column"));
  m_normal->setEnabled(!editing);
  m_label->setText(list.label());
  // The range and value are set with signals blocked, so rebuilding the bar does not call
  // setFirstRow.
  m_bar->blockSignals(true);
  m_bar->setRange(0, list.scrollMaximum());
  // Scrolling is enabled only when the database has at least as many dances as the table has rows
  // and no editor is open.
  m_bar->setEnabled(db.count() >= TabularList::kRows && !editorOpen());
  m_bar->setValue(list.firstRow());
  m_bar->blockSignals(false);
}

void TabularViewWidget::headerClicked(int column) {
  TabularList& list = m_session.selector().tabular();
  // Sorting by header works only while the list is locked.
  if (!list.editing()) list.headerClicked(column);
}

void TabularViewWidget::setCommentWide(bool wide) {
  // The wide comment hides the choreographer, year and country columns and gives the comment 420
  // pixels; the narrow one shows them again and gives it 160.
  for (int c : {TabularList::Choreographer, TabularList::Year, TabularList::Country})
    m_table->setColumnHidden(c, wide);
  m_table->setColumnWidth(TabularList::Comment, wide ? 420 : 160);
}

void TabularViewWidget::editorStateChanged(bool open) {
  // While an editor is open, the edit toggle and the width arrows are disabled, and the scroll bar
  // follows the same rule as in refresh.
  for (QWidget* w : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_left),
                     static_cast<QWidget*>(m_right)})
    w->setEnabled(!open);
  m_bar->setEnabled(!open && m_session.database().count() >= TabularList::kRows);
  Q_EMIT editorOpenChanged(open);
}

bool TabularViewWidget::eventFilter(QObject* watched, QEvent* event) {
  // Only events on the table viewport are handled here; any other watched object gets the default
  // handling.
  if (watched != m_table->viewport()) return QWidget::eventFilter(watched, event);
  TabularList& list = m_session.selector().tabular();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      const int row = m_table->rowAt(at.y());
      const int column = m_table->columnAt(at.x());
      // Presses that miss every cell are swallowed, like all presses, so the table never handles a
      // click itself.
      if (row < 0 || column < 0) return true;
      if (mouse->button() == Qt::RightButton) {
        // The editors live on this widget, so the cell rectangle and the top of row 12 are moved
        // from viewport to widget coordinates by the viewport's offset.
        const QRect cell = m_table->visualRect(m_table->model()->index(row, column));
        const QRect row12 = m_table->visualRect(m_table->model()->index(12, 0));
        const QPoint offset = m_table->viewport()->mapTo(this, QPoint(0, 0));
        m_editors->open(row, column, cell.translated(offset), row12.top() + offset.y());
      } else if (mouse->button() == Qt::LeftButton && column == TabularList::Name) {
        m_dragStart = at;
        m_dragRow = row;
      }
      return true;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Moves with no armed row, in edit mode, or shorter than the system drag distance are passed
      // on and do not start a drag.
      if (m_dragRow < 0 || list.editing() ||
          (mouse->position().toPoint() - m_dragStart).manhattanLength() < QApplication::startDragDistance())
        return false;
      const int i = list.danceAtRow(m_dragRow);
      const int row = m_dragRow;
      // The armed row is cleared before the drag starts, so the release that ends the drag is not
      // also counted as a name click.
      m_dragRow = -1;
      if (i < 0) return true;
      const DanceRecord& d = m_session.database().at(i);
      const int color = dance_colors::colorOf(d, m_session.settings(), m_session.currentDatabase())
                            .value_or(dance_colors::kWhite);
      // The drag carries the source, the table row, the dance name and its colour as found by the
      // colour rule, with the settings' drag icon.
      auto* drag = new QDrag(this);
      drag_icons::apply(*drag, m_session.settings().dragIcon);
      drag->setMimeData(drag_mime::encode({DragPayload::Source::Tabular, row, d.displayName, color, false}));
      drag->exec(Qt::CopyAction);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // A left release with the row still armed means there was no drag, so it counts as a click
      // on that row's name.
      if (mouse->button() == Qt::LeftButton && m_dragRow >= 0) {
        const int row = m_dragRow;
        m_dragRow = -1;
        list.nameClicked(row);
      }
      return true;
    }
    case QEvent::Wheel: {
      // The wheel is ignored while an editor is open.
      if (editorOpen()) return true;
      // Wheel deltas are collected by m_wheel, and for each step it reports, the callback moves
      // the first row by three times upDown.
      m_wheel.add(static_cast<QWheelEvent*>(event)->angleDelta().y(),
                  [&list](int upDown) { list.setFirstRow(list.firstRow() + 3 * upDown); });
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kestra
