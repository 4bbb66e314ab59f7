/*
 * Mirrors TabEditing in a top-level window: a file list and eight pairs of time and name boxes. An
 * edit to a row sends both of its fields to TabEditing, which signals changed; refresh then
 * rewrites the list, the title and the rows. Closing is decided by TabEditing. The window's close
 * asks mayClose, and Save and Exit hides the window only when saveAndExit succeeds. Both paths
 * emit closed.
 */
#include "playback/ui/TabEditorWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "playback/TabEditing.h"

namespace kestra {

TabEditorWindow::TabEditorWindow(TabEditing& editing, QWidget* parent)
    : QWidget(parent, Qt::Window), m_editing(editing) {
  setObjectName(QStringLiteral("TabEditor"));
  setWindowTitle(QStringLiteral("Tab Editor"));
  auto* layout = new QHBoxLayout(this);
  m_files = new QListWidget(this);
  layout->addWidget(m_files, 2);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Time (seconds)"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Tab name"), this), 0, 1);
  for (int r = 0; r < 8; ++r) {
    auto* time = new QLineEdit(this);
    auto* name = new QLineEdit(this);
    time->setMaximumWidth(80);
    grid->addWidget(time, r + 1, 0);
    grid->addWidget(name, r + 1, 1);
    m_times[static_cast<std::size_t>(r)] = time;
    m_names[static_cast<std::size_t>(r)] = name;
    // Both boxes of a row report the row index, so editRow always gets the complete time and name
    // pair.
    connect(time, &QLineEdit::textEdited, this, [this, r] { rowEdited(r); });
    connect(name, &QLineEdit::textEdited, this, [this, r] { rowEdited(r); });
  }
  auto* buttons = new QHBoxLayout;
  m_save = new QPushButton(QStringLiteral("&Save"), this);
  m_saveExit = new QPushButton(QStringLiteral("Save and &Exit"), this);
  buttons->addWidget(m_save);
  buttons->addWidget(m_saveExit);
  // The two buttons span both columns in row 9, below the heading and the eight rows.
  grid->addLayout(buttons, 9, 0, 1, 2);
  layout->addLayout(grid, 3);
  connect(m_files, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { m_editing.select(item->text()); });
  connect(m_save, &QPushButton::clicked, &editing, &TabEditing::save);
  connect(m_saveExit, &QPushButton::clicked, this, [this] {
    if (m_editing.saveAndExit()) {
      hide();
      Q_EMIT closed();
    }
  });
  connect(&editing, &TabEditing::changed, this, &TabEditorWindow::refresh);
  // The sizes are written as fifteenths.
  resize(7890 / 15, 3930 / 15);
}

void TabEditorWindow::openEditor() {
  m_editing.open();
  // The window is centred over its parent only when it is not already visible, so reopening it
  // keeps the place it was moved to.
  if (!isVisible() && parentWidget())
    move(parentWidget()->geometry().center() - rect().center());
  show();
  raise();
  activateWindow();
}

void TabEditorWindow::refresh() {
  m_refreshing = true;
  const QStringList files = m_editing.files();
  m_files->clear();
  m_files->addItems(files);
  const QString caption = m_editing.caption();
  // The list entry that exactly matches the caption becomes current; with no match, no entry is
  // selected.
  const auto found = m_files->findItems(caption, Qt::MatchExactly);
  if (!found.isEmpty()) m_files->setCurrentItem(found.first());
  setWindowTitle(caption.isEmpty() ? QStringLiteral("Tab Editor") : caption);
  const auto& rows = m_editing.rows();
  // rows() must hold no more than eight entries, one per box pair. Only boxes whose text differs
  // are rewritten.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (m_times[r]->text() != rows[r].time) m_times[r]->setText(rows[r].time);
    if (m_names[r]->text() != rows[r].name) m_names[r]->setText(rows[r].name);
  }
  m_refreshing = false;
}

void TabEditorWindow::rowEdited(int row) {
  // Skips edits while refresh is writing the boxes, so the window's own updates never go back to
  // TabEditing.
  if (m_refreshing) return;
  m_editing.editRow(row, m_times[static_cast<std::size_t>(row)]->text(),
                    m_names[static_cast<std::size_t>(row)]->text());
}

void TabEditorWindow::closeEvent(QCloseEvent* event) {
  // When TabEditing refuses, the close is ignored: the window stays open and closed is not
  // emitted.
  if (!m_editing.mayClose()) {
    event->ignore();
    return;
  }
  event->accept();
  Q_EMIT closed();
}

}  // namespace kestra
