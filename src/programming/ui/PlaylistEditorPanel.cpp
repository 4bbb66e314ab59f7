/*
 * Builds the "Create a Playlist" panel over the session's PlaylistEditor: the playlist rows and
 * scroll bar on the left, and on the right the totals, a change mark, the marker buttons, the
 * name, the folder, file lists and actions. Clicks, drops, wheel turns and button presses call the
 * editor; the Playlist's changed signal and the sequencer's viewChanged both run refresh(), and
 * the editor's fileListChanged runs refreshFiles(). Only one of the plain and recent file lists
 * shows at a time, by "Show Recent".
 */
#include "programming/ui/PlaylistEditorPanel.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/Session.h"
#include "playback/ui/DropLabel.h"
#include "programming/PlaylistEditor.h"
#include "programming/ui/MarkerButton.h"
#include "programming/ui/QueueRowsWidget.h"

namespace kestra {
namespace {

// The file lists are 1575 units wide, 4200 with "Show Wide" (15 a pixel).
constexpr int kNarrowList = 1575 / 15;
// 1575/15 = 105 and 4200/15 = 280 pixels.
constexpr int kWideList = 4200 / 15;

// Red and Yellow have their own colours; Green, and any other value, gives lime.
QString markColor(Playlist::Mark mark) {
  switch (mark) {
    case Playlist::Mark::Red:
      return QStringLiteral("red");
    case Playlist::Mark::Yellow:
      return QStringLiteral("yellow");
    case Playlist::Mark::Green:
      break;
  }
  return QStringLiteral("lime");
}

}  // namespace

PlaylistEditorPanel::PlaylistEditorPanel(Session& session, std::function<bool()> takeShiftFlag,
                                         QWidget* parent)
    : QGroupBox(QStringLiteral("Create a Playlist"), parent),
      m_session(session),
      m_editor(session.playlistEditor()) {
  setObjectName(QStringLiteral("PlaylistEditorPanel"));
  auto* outer = new QHBoxLayout(this);

  // Left: the rows.
  auto* left = new QVBoxLayout;
  m_heading = new DropLabel(QStringLiteral("Playlist"), this);
  m_heading->setObjectName(QStringLiteral("playlistHeading"));
  m_heading->setAlignment(Qt::AlignCenter);
  m_heading->setStyleSheet(
      QStringLiteral("background: rgb(162,162,232); color: rgb(18,0,0); font-weight: bold;"));
  playDroppedDances(m_heading, session.sequencer());
  auto* body = new QHBoxLayout;
  m_rows = new QueueRowsWidget(DragPayload::Source::Playlist, Playlist::kRows, this);
  m_rows->setObjectName(QStringLiteral("playlistRows"));
  QFont small = m_rows->font();
  small.setPointSize(8);
  m_rows->setFont(small);
  m_bar = new QScrollBar(Qt::Vertical, this);
  // Page step of 40 rows.
  m_bar->setPageStep(40);
  body->addWidget(m_rows, 1);
  body->addWidget(m_bar);
  left->addWidget(m_heading);
  left->addLayout(body, 1);
  // Rows and controls share the width in a 3:2 stretch.
  outer->addLayout(left, 3);

  // Right: counts, buttons, name and files.
  auto* right = new QVBoxLayout;
  auto* counts = new QGridLayout;
  m_total = new QLabel(this);
  m_total->setObjectName(QStringLiteral("totalQueuedTime"));
  m_dances = new QLabel(this);
  m_dances->setObjectName(QStringLiteral("dancesQueued"));
  m_mark = new QLabel(this);
  m_mark->setObjectName(QStringLiteral("changeMark"));
  m_mark->setFixedSize(14, 14);
  counts->addWidget(new QLabel(QStringLiteral("Total queued time"), this), 0, 0);
  counts->addWidget(m_total, 0, 1);
  counts->addWidget(new QLabel(QStringLiteral("Dances queued"), this), 1, 0);
  counts->addWidget(m_dances, 1, 1);
  // The change mark spans both count rows.
  counts->addWidget(m_mark, 0, 2, 2, 1, Qt::AlignCenter);
  right->addLayout(counts);

  auto* markers = new QHBoxLayout;
  auto* stop = new MarkerButton(QStringLiteral("Teaching Stop"), this);
  stop->setToolTip(QStringLiteral(" Insert Stop also announces 'Teaching' on 2nd monitor "));
  stop->onPress = [this](Qt::MouseButton b) {
    // Only the left and right buttons act; the right one passes true.
    if (b == Qt::LeftButton || b == Qt::RightButton) m_editor.teachingStop(b == Qt::RightButton);
  };
  auto* ann = new MarkerButton(QStringLiteral("Insert Ann."), this);
  ann->setToolTip(QStringLiteral(" Insert an Announcement Stop "));
  // Any mouse button inserts.
  ann->onPress = [this](Qt::MouseButton) { m_editor.insertAnnouncements(); };
  auto* teaser = new MarkerButton(QStringLiteral("Teaser"), this);
  teaser->setToolTip(
      QStringLiteral(" Plays snippet of song, then pauses before playing whole dance "));
  teaser->onPress = [this](Qt::MouseButton) { m_editor.insertTeaser(); };
  m_stop = stop;
  m_announcements = ann;
  m_teaser = teaser;
  markers->addWidget(stop);
  markers->addWidget(ann);
  markers->addWidget(teaser);
  right->addLayout(markers);

  right->addWidget(new QLabel(QStringLiteral("Name of playlist to save/delete:"), this));
  m_name = new QLineEdit(this);
  m_name->setObjectName(QStringLiteral("playlistName"));
  // The filter catches right clicks and context menus on the name.
  m_name->installEventFilter(this);
  right->addWidget(m_name);
  auto* fileButtons = new QHBoxLayout;
  m_save = new QPushButton(QStringLiteral("Save &Playlist"), this);
  m_clear = new QPushButton(QStringLiteral("Clear Playlist"), this);
  fileButtons->addWidget(m_save);
  fileButtons->addWidget(m_clear);
  right->addLayout(fileButtons);

  auto* folderRow = new QHBoxLayout;
  m_folder = new QLineEdit(this);
  m_folder->setObjectName(QStringLiteral("playlistFolder"));
  auto* browse = new QToolButton(this);
  browse->setText(QStringLiteral("..."));
  browse->setToolTip(QStringLiteral("Choose the folder of the playlist files"));
  folderRow->addWidget(m_folder, 1);
  folderRow->addWidget(browse);
  right->addLayout(folderRow);
  m_files = new QListWidget(this);
  m_files->setObjectName(QStringLiteral("playlistFiles"));
  m_recent = new QListWidget(this);
  m_recent->setObjectName(QStringLiteral("playlistRecent"));
  // Hidden until "Show Recent" is checked.
  m_recent->hide();
  right->addWidget(m_files, 1);
  right->addWidget(m_recent, 1);
  m_refresh = new QPushButton(QStringLiteral("Refresh Directory"), this);
  right->addWidget(m_refresh);
  auto* checks = new QHBoxLayout;
  m_showRecent = new QCheckBox(QStringLiteral("Show &Recent"), this);
  m_showRecent->setToolTip(QStringLiteral(" Organize playlist files by date "));
  m_showWide = new QCheckBox(QStringLiteral("Show &Wide"), this);
  checks->addWidget(m_showRecent);
  checks->addWidget(m_showWide);
  right->addLayout(checks);
  m_autoPlay = new QPushButton(QStringLiteral("A&utoPlay this playlist"), this);
  m_autoPlay->setObjectName(QStringLiteral("autoPlayButton"));
  m_quit = new QPushButton(QStringLiteral("&Quit"), this);
  right->addWidget(m_autoPlay);
  right->addWidget(m_quit);
  outer->addLayout(right, 2);
  // The lists start at the narrow width.
  setWide(false);

  // The rows.
  Playlist& playlist = m_editor.playlist();
  m_rows->rowAt = [&playlist](int r) { return playlist.visibleRow(r); };
  m_rows->onClick = [this, takeShiftFlag](int r) {
    takeShiftFlag();  // a row click uses up the Shift key's flag
    // Shift or Control held at the press is passed as a single flag.
    m_editor.clickRow(r, m_rows->pressModifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
  };
  m_rows->onDrop = [this](int r, const DragPayload& p, bool lowerHalf) {
    m_editor.dropOnRow(r, p, lowerHalf);
  };
  // A row's tooltip is the editor's accumulated text up to that row.
  m_rows->tooltipFor = [this](int r) { return m_editor.accumulatedText(r); };
  m_rows->installEventFilter(this);
  connect(m_rows, &QueueRowsWidget::rowClicked, &m_editor, &PlaylistEditor::focusSearchRequested);
  // The bar sets the playlist's offset and the playlist's changed signal runs refresh(), which
  // blocks signals while it sets the bar back.
  connect(m_bar, &QScrollBar::valueChanged, &playlist, &Playlist::setOffset);
  connect(&playlist, &Playlist::changed, this, &PlaylistEditorPanel::refresh);
  // The times count with the pause box.
  connect(&session.sequencer(), &Sequencer::viewChanged, this, &PlaylistEditorPanel::refresh);

  // Name and files.
  connect(m_name, &QLineEdit::textEdited, &m_editor, &PlaylistEditor::setName);
  // The tooltip shows the whole name when it is too long for the box.
  connect(m_name, &QLineEdit::textChanged, m_name,
          [this](const QString& t) { m_name->setToolTip(t); });
  // Set only when it differs, so a name echoed back from the user's own edit keeps the caret;
  // setText emits textChanged, not textEdited, so it does not reach setName.
  connect(&m_editor, &PlaylistEditor::nameEdited, m_name, [this](const QString& t) {
    if (m_name->text() != t) m_name->setText(t);
  });
  connect(m_save, &QPushButton::clicked, &m_editor, &PlaylistEditor::save);
  connect(m_clear, &QPushButton::clicked, &m_editor, &PlaylistEditor::clearPlaylist);
  connect(m_refresh, &QPushButton::clicked, this, &PlaylistEditorPanel::refreshFiles);
  connect(m_showRecent, &QCheckBox::toggled, this, &PlaylistEditorPanel::refreshFiles);
  connect(m_showWide, &QCheckBox::toggled, this, &PlaylistEditorPanel::setWide);
  connect(&m_editor, &PlaylistEditor::fileListChanged, this, &PlaylistEditorPanel::refreshFiles);
  // Both lists open the clicked file by its text.
  const auto openClicked = [this](QListWidgetItem* item) {
    if (item) m_editor.openFile(item->text());
  };
  connect(m_files, &QListWidget::itemClicked, this, openClicked);
  connect(m_recent, &QListWidget::itemClicked, this, openClicked);
  // Only a changed folder is passed on.
  connect(m_folder, &QLineEdit::editingFinished, this, [this] {
    if (m_folder->text() != m_editor.folder()) m_editor.setFolder(m_folder->text());
  });
  connect(browse, &QToolButton::clicked, this, [this] {
    const QString dir = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Folder of playlists"), m_editor.folder());
    // A cancelled dialog returns an empty string and leaves the folder alone.
    if (!dir.isEmpty()) m_editor.setFolder(dir);
  });
  connect(m_autoPlay, &QPushButton::clicked, this, [this] { m_editor.autoPlay(); });
  connect(m_quit, &QPushButton::clicked, &m_editor, &PlaylistEditor::quit);
  // Filled once at start, before any signal arrives.
  refresh();
  refreshFiles();
}

void PlaylistEditorPanel::setWide(bool wide) {
  // Both lists are kept at the same width, so switching between them does not shift the layout.
  for (QListWidget* list : {m_files, m_recent})
    list->setMinimumWidth(wide ? kWideList : kNarrowList);
}

void PlaylistEditorPanel::refresh() {
  const Playlist& playlist = m_editor.playlist();
  // Signals are blocked so these updates do not re-enter setOffset.
  m_bar->blockSignals(true);
  m_bar->setRange(0, playlist.scrollMaximum());
  m_bar->setValue(playlist.offset());
  m_bar->blockSignals(false);
  m_total->setText(m_editor.totalTimeText());
  m_dances->setText(m_editor.dancesQueuedText());
  // The mark's fill follows the playlist's mark.
  m_mark->setStyleSheet(
      QStringLiteral("background: %1; border: 1px solid gray;").arg(markColor(playlist.mark())));
  m_rows->update();
}

void PlaylistEditorPanel::refreshFiles() {
  // The folder box follows the editor's folder, for example after Browse.
  if (m_folder->text() != m_editor.folder()) m_folder->setText(m_editor.folder());
  const bool recent = m_showRecent->isChecked();
  m_files->setVisible(!recent);
  m_recent->setVisible(recent);
  // Both lists are cleared each time; the recent list is filled only when it is shown.
  m_files->clear();
  m_files->addItems(m_editor.fileNames());
  m_recent->clear();
  if (recent) m_recent->addItems(m_editor.recentFileNames());
}

bool PlaylistEditorPanel::eventFilter(QObject* watched, QEvent* event) {
  // The right press is consumed whether or not the name is blank.
  if (watched == m_name && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    // A right click on the name offers to delete that playlist.
    if (!m_name->text().trimmed().isEmpty()) m_editor.deleteNamed();
    return true;
  }
  // Swallowed so the line edit's own context menu never opens.
  if (watched == m_name && event->type() == QEvent::ContextMenu) return true;
  // Wheel turns on the rows go to the playlist unless skipWheelHook() says to leave them to the
  // rows.
  if (watched == m_rows && event->type() == QEvent::Wheel && !m_session.skipWheelHook()) {
    m_wheel.add(static_cast<QWheelEvent*>(event)->angleDelta().y(),
                [this](int upDown) { m_editor.playlist().wheel(upDown); });
    return true;
  }
  return QGroupBox::eventFilter(watched, event);
}

}  // namespace kestra
