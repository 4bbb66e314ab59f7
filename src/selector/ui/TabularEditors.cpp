/*
 * Builds the tabular view's four in-place editors as hidden children of the host and opens one at
 * a time for a cell chosen by row and column. open dispatches on the column; show records which
 * editor is open together with its row and column, makes only that editor visible and emits
 * openChanged(true); close hides everything and emits openChanged(false). A commit reads the saved
 * row and column, closes, then writes through the tabular list: a pick-list click stores a number,
 * the list box stores text (live while typing or on choosing an item), and OK stores the comment
 * or the year.
 */
#include "selector/ui/TabularEditors.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/Session.h"
#include "selector/TabularList.h"

namespace kestra {

TabularEditors::TabularEditors(Session& session, QWidget* host)
    : QObject(host), m_session(session), m_host(host) {
  m_pickFrame = new QFrame(host);
  m_pickFrame->setObjectName(QStringLiteral("tabularPickList"));
  m_pickFrame->setFrameShape(QFrame::Box);
  m_pickFrame->setAutoFillBackground(true);
  auto* pickLayout = new QVBoxLayout(m_pickFrame);
  pickLayout->setContentsMargins(1, 1, 1, 1);
  pickLayout->setSpacing(0);
  // The three labels above the list show the dance, the field and its current value; each gets
  // this object's event filter so that a click on a label cancels the pick.
  for (QLabel*& label : m_pickLabels) {
    label = new QLabel(m_pickFrame);
    label->setStyleSheet(QStringLiteral("background: #ffffc0;"));
    label->installEventFilter(this);
    pickLayout->addWidget(label);
  }
  m_pickList = new QListWidget(m_pickFrame);
  pickLayout->addWidget(m_pickList);
  // The clicked row is 0-based and the stored number is 1-based, so the third energy entry writes
  // 3. Row and column are copied before close, and the write comes after it, so whatever the write
  // sets off already sees no editor open.
  connect(m_pickList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int k = m_pickList->row(item);
    const int row = m_row;
    const int column = m_column;
    close();
    m_session.selector().tabular().setNumber(row, column, k + 1);
  });

  m_listBox = new QComboBox(host);
  m_listBox->setObjectName(QStringLiteral("tabularListBox"));
  m_listBox->setEditable(true);
  m_listBox->setInsertPolicy(QComboBox::NoInsert);
  // Choosing an item from the drop-down commits that item's text, using the same copy, close, then
  // write order as the pick list.
  connect(m_listBox, &QComboBox::activated, this, [this](int index) {
    const int row = m_row;
    const int column = m_column;
    const QString text = m_listBox->itemText(index);
    close();
    m_session.selector().tabular().setText(row, column, text);
  });
  // Each edit of the combo box text is written at once, so OK only has to close the list box. The
  // check on m_open, together with the blocked signals in open, stops the text loaded on opening
  // from being written back.
  connect(m_listBox, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (m_open == ListBox) m_session.selector().tabular().setText(m_row, m_column, text);
  });

  m_comment = new QLineEdit(host);
  m_comment->setObjectName(QStringLiteral("tabularCommentBox"));
  m_year = new QSlider(Qt::Horizontal, host);
  m_year->setObjectName(QStringLiteral("tabularYearSlider"));
  // The slider covers 1600 to 2100 and pages by ten years; moves only feed the cell preview, and
  // the value is stored only when OK is pressed.
  m_year->setRange(1600, 2100);
  m_year->setPageStep(10);
  connect(m_year, &QSlider::valueChanged, this, [this](int value) {
    if (m_open == YearSlider) Q_EMIT yearPreview(m_row, value);
  });
  m_ok = new QPushButton(QStringLiteral("OK"), host);
  m_ok->setObjectName(QStringLiteral("tabularOk"));
  connect(m_ok, &QPushButton::clicked, this, &TabularEditors::okPressed);
  // Everything starts hidden, and nothing is shown until show() runs for one editor.
  for (QWidget* w : {static_cast<QWidget*>(m_pickFrame), static_cast<QWidget*>(m_listBox),
                     static_cast<QWidget*>(m_comment), static_cast<QWidget*>(m_year),
                     static_cast<QWidget*>(m_ok)})
    w->hide();
}

void TabularEditors::open(int row, int column, const QRect& cell, int row12Top) {
  TabularList& list = m_session.selector().tabular();
  const int i = list.danceAtRow(row);
  // Rows with no dance and a list that is not in edit mode open nothing.
  if (i < 0 || !list.editing()) return;
  // Repertoire cells toggle a bit immediately, with no editor. Because this comes before the
  // isOpen check, a flip still happens while another editor is open.
  if (column >= TabularList::Repertoire0) {
    list.flipRepertoire(row, column - TabularList::Repertoire0);
    return;
  }
  // One editor at a time; the open one must be finished first.
  if (isOpen()) return;
  // The database index i comes from the tabular row, so d is the dance shown on that row.
  const DanceRecord& d = m_session.database().at(i);
  const int okWidth = 40;
  switch (column) {
    case TabularList::Type:
    case TabularList::Energy:
    case TabularList::Complexity:
    case TabularList::Style:
      openPickList(row, column, cell, row12Top);
      return;
    case TabularList::Choreographer:
    case TabularList::Country: {
      const bool country = column == TabularList::Country;
      // The choices are copied from the session's lists and sorted without regard to case; the
      // edit text starts as the dance's current value, even if that value is not in the list.
      QStringList items = country ? m_session.choiceLists().countries.items()
                                  : m_session.choiceLists().choreographers.items();
      items.sort(Qt::CaseInsensitive);
      // Signals stay blocked while the box is cleared and refilled, so neither clearing nor
      // setting the initial text fires editTextChanged or activated.
      m_listBox->blockSignals(true);
      m_listBox->clear();
      m_listBox->addItems(items);
      m_listBox->setEditText(country ? d.country : d.choreographer);
      m_listBox->blockSignals(false);
      // The box is at least 160 pixels wide and 6 pixels taller than the cell. OK sits 2 pixels to
      // its right, 40 pixels wide.
      m_listBox->setGeometry(cell.left(), cell.top(), std::max(cell.width(), 160), cell.height() + 6);
      m_ok->setGeometry(m_listBox->geometry().right() + 2, cell.top(), okWidth, cell.height() + 6);
      show(ListBox, row, column);
      m_listBox->setFocus();
      return;
    }
    case TabularList::Comment:
      m_comment->setText(d.comment);
      // The comment box is at least 200 pixels wide; its text is only written when OK is pressed.
      m_comment->setGeometry(cell.left(), cell.top(), std::max(cell.width(), 200), cell.height() + 6);
      m_ok->setGeometry(m_comment->geometry().right() + 2, cell.top(), okWidth, cell.height() + 6);
      show(CommentEditor, row, column);
      m_comment->setFocus();
      return;
    case TabularList::Year:
      // The slider starts at the last year committed (2000 until one is), not at the dance's own
      // year. Signals are blocked here so no preview is sent before show() sets m_open; the
      // explicit preview below then shows the starting value.
      m_year->blockSignals(true);
      m_year->setValue(m_lastYear);
      m_year->blockSignals(false);
      // Unlike the other editors, the slider and its OK button go just below the cell, 2 pixels
      // under its bottom edge.
      m_year->setGeometry(cell.left(), cell.bottom() + 2, 220, 22);
      m_ok->setGeometry(m_year->geometry().right() + 2, cell.bottom() + 2, okWidth, 22);
      show(YearSlider, row, column);
      Q_EMIT yearPreview(row, m_year->value());
      return;
    default:
      return;
  }
}

void TabularEditors::openPickList(int row, int column, const QRect& cell, int row12Top) {
  const Settings& s = m_session.settings();
  const DatabaseId db = m_session.currentDatabase();
  const DanceRecord& d = m_session.database().at(m_session.selector().tabular().danceAtRow(row));
  QStringList entries;
  QString parameter;
  switch (column) {
    case TabularList::Type:
      // Each field offers a fixed number of codes starting at 1: eight types, five energies, three
      // complexities and, through the default branch used for Style, eight styles. Type and style
      // captions depend on the current database.
      for (int t = 1; t <= 8; ++t) entries << s.typeCaption(db, t);
      parameter = QStringLiteral("Type");
      break;
    case TabularList::Energy:
      for (int e = 1; e <= 5; ++e) entries << TabularList::energyText(e);
      parameter = QStringLiteral("Energy");
      break;
    case TabularList::Complexity:
      for (int c = 1; c <= 3; ++c) entries << TabularList::complexityText(c);
      parameter = QStringLiteral("Complexity");
      break;
    default:
      for (int t = 1; t <= 8; ++t) entries << s.styleCaption(db, t);
      parameter = QStringLiteral("Style");
      break;
  }
  m_pickList->clear();
  m_pickList->addItems(entries);
  m_pickLabels[0]->setText(d.displayName);
  m_pickLabels[1]->setText(parameter);
  m_pickLabels[2]->setText(m_session.selector().tabular().cellText(row, column));
  // If the list cannot report a row height greater than zero, 16 pixels is assumed.
  const int rowHeight = m_pickList->sizeHintForRow(0) > 0 ? m_pickList->sizeHintForRow(0) : 16;
  // The height is three 18-pixel label rows, one row per entry and 8 pixels of margin; for eight
  // types at 16 pixels that gives 54 + 128 + 8 = 190.
  const int height = 3 * 18 + rowHeight * static_cast<int>(entries.size()) + 8;
  // The frame opens just under the cell but never starts lower than the top of table row 12, and
  // is at least 150 pixels wide.
  m_pickFrame->setGeometry(cell.left(), std::min(cell.bottom() + 1, row12Top),
                           std::max(cell.width(), 150), height);
  show(PickList, row, column);
}

void TabularEditors::show(Editor editor, int row, int column) {
  m_open = editor;
  m_row = row;
  m_column = column;
  // Exactly one editor is visible after this; the pick list has no OK button because a click on an
  // entry commits it.
  m_pickFrame->setVisible(editor == PickList);
  m_listBox->setVisible(editor == ListBox);
  m_comment->setVisible(editor == CommentEditor);
  m_year->setVisible(editor == YearSlider);
  m_ok->setVisible(editor == ListBox || editor == CommentEditor || editor == YearSlider);
  // The visible widgets are raised so they draw over the table they overlap.
  for (QWidget* w : {static_cast<QWidget*>(m_pickFrame), static_cast<QWidget*>(m_listBox),
                     static_cast<QWidget*>(m_comment), static_cast<QWidget*>(m_year),
                     static_cast<QWidget*>(m_ok)})
    if (w->isVisible()) w->raise();
  Q_EMIT openChanged(true);
}

void TabularEditors::close() {
  // Closing when nothing is open does nothing, so openChanged(false) is sent once per opening.
  if (m_open == None) return;
  m_open = None;
  for (QWidget* w : {static_cast<QWidget*>(m_pickFrame), static_cast<QWidget*>(m_listBox),
                     static_cast<QWidget*>(m_comment), static_cast<QWidget*>(m_year),
                     static_cast<QWidget*>(m_ok)})
    w->hide();
  Q_EMIT openChanged(false);
}

void TabularEditors::okPressed() {
  // The editor kind has to be read before close() resets m_open to None, otherwise nothing would
  // be written.
  const Editor editor = m_open;
  const int row = m_row;
  const int column = m_column;
  close();
  TabularList& list = m_session.selector().tabular();
  // The list box needs nothing here because its text has already been written as it was typed.
  if (editor == CommentEditor) {
    list.setText(row, column, m_comment->text());
  } else if (editor == YearSlider) {
    // The committed year becomes the slider's starting value the next time a year editor opens.
    m_lastYear = m_year->value();
    list.setNumber(row, TabularList::Year, m_lastYear);
  }
}

// Only presses on the pick list's labels while the pick list is open are consumed; all other
// events pass through.
bool TabularEditors::eventFilter(QObject* watched, QEvent* event) {
  // A click on one of the three labels over the pick list cancels it.
  if (event->type() == QEvent::MouseButtonPress && m_open == PickList &&
      std::find(m_pickLabels.begin(), m_pickLabels.end(), watched) != m_pickLabels.end()) {
    close();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kestra
