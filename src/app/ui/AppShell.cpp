/*
 * Owns the splash, the startup chooser and the main window. Its constructor builds every panel,
 * menu entry and secondary window and wires them to the Session's parts. It is also the view that
 * DatabaseSelection and Session::startUp call back into. Several add steps use widgets made by
 * earlier ones, so the constructor's order matters. Ending goes through m_shutDown:
 * shutdownAndFinish and endWithoutSaving set it and emit finished, and both start() and the main
 * window's close guard read it. serveAutomation registers script verbs that press the same windows
 * and buttons a user would.
 */
#include "app/ui/AppShell.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

#include "app/Automation.h"
#include "app/ui/MainWindow.h"
#include "app/ui/MainWindowKeys.h"
#include "app/ui/SetupWindow.h"
#include "app/ui/SplashWindow.h"
#include "app/ui/StartupChooser.h"
#include "core/Dialogs.h"
#include "db/ui/FindDancesWindow.h"
#include "db/ui/RecheckRun.h"
#include "display/ui/DanceHallDisplay.h"
#include "display/ui/QtWindowServices.h"
#include "display/ui/ScreenSaverWatch.h"
#include "history/ui/HistoryWindows.h"
#include "maintenance/ui/AccentedKeyboard.h"
#include "maintenance/ui/AddDancesWindow.h"
#include "maintenance/ui/CountryHierarchyWindow.h"
#include "maintenance/ui/FileDropWindows.h"
#include "playback/ui/NowPlayingPanel.h"
#include "playback/ui/QueueCdWindow.h"
#include "playback/ui/TabEditorWindow.h"
#include "programming/ui/PlaylistEditorPanel.h"
#include "programming/ui/ProgramPanel.h"
#include "programming/ui/QueueRowsWidget.h"
#include "selector/ui/DanceInfoPopup.h"
#include "selector/ui/HoverStrip.h"
#include "playback/ui/TempoVolumePanel.h"
#include "playback/ui/ToneControlWindow.h"
#include "programming/ui/HolderPanel.h"
#include "programming/ui/PanelHeading.h"
#include "programming/ui/PlayedEarlierPanel.h"
#include "programming/ui/ProgrammingPanels.h"
#include "selector/ui/ExportListWindow.h"
#include "selector/ui/SearchBox.h"
#include "selector/ui/SelectorFiltersWidget.h"
#include "selector/ui/SelectorPanel.h"
#include "selector/ui/SelectorRowsWidget.h"
#include "selector/ui/TabularViewWidget.h"

namespace kestra {

AppShell::AppShell(Session& session, QObject* parent)
    : QObject(parent),
      m_session(session),
      m_splash(std::make_unique<SplashWindow>()),
      m_chooser(std::make_unique<StartupChooser>()),
      m_main(std::make_unique<MainWindow>(session)) {
  // The Exit entry passes false and the close box path passes true, so Session::confirmExit can
  // tell the two apart.
  connect(m_main.get(), &MainWindow::exitRequested, this, [this] { requestExit(false); });
  m_main->setCloseGuard([this] { return onMainWindowClose(); });
  DatabaseSelection& selection = session.selection();
  selection.setView(this);
  connect(m_chooser.get(), &StartupChooser::programmerPressed, &selection,
          &DatabaseSelection::chooseProgrammer);
  connect(m_chooser.get(), &StartupChooser::databasePressed, &selection,
          &DatabaseSelection::openDatabase);
  connect(m_chooser.get(), &StartupChooser::closeRequested, &selection,
          &DatabaseSelection::closeChooser);
  // Not while dropped files are worked through: they go into the open database.
  connect(m_main.get(), &MainWindow::changeProgrammerRequested, &selection, [this, &selection] {
    if (!m_session.fileDrop().refuseWhileBusy()) selection.changeProgrammer();
  });
  connect(m_main.get(), &MainWindow::changeDatabaseRequested, &selection, [this, &selection] {
    if (!m_session.fileDrop().refuseWhileBusy()) selection.changeDatabase();
  });
  // Both signals end the program through endWithoutSaving, which skips the Session shutdown that
  // shutdownAndFinish runs.
  connect(&selection, &DatabaseSelection::quitWithoutSaving, this, &AppShell::endWithoutSaving);
  connect(&selection, &DatabaseSelection::programMustEnd, this, &AppShell::endWithoutSaving);
  // addDatabaseMenu runs before addMaintenance so the Add entries land above the backup entries.
  // m_programming must exist before addDisplay, addDanceInfo and addFileDrops use it. addFileDrops
  // also needs m_add from addMaintenance. addTabsAndCd needs the Now Playing panel from
  // addPlaybackPanels, and addSetup measures widgets of the Selector and the chooser.
  addDatabaseMenu();
  addSelector();
  addPlaybackPanels();
  m_programming = new ProgrammingPanels(session, *m_main);
  addDisplay();
  addMaintenance();
  addUpdateWindow();
  addPlaylistAndExport();
  addFavorites();
  addDanceInfo();
  addTabsAndCd();
  m_history = new HistoryWindows(session, *m_main);
  addFileDrops();
  addSetup();
  addDatabaseTools();
  new MainWindowKeys(session, *m_main);
  connect(&session.tempoVolume(), &TempoVolumeControl::focusSearchRequested, m_main.get(),
          &MainWindow::focusSearchBox);
  connect(&session, &Session::settingsApplied, this, &AppShell::applySettings);
}

void AppShell::addPlaybackPanels() {
  PlaybackControls& controls = m_session.playbackControls();
  TempoVolumeControl& tv = m_session.tempoVolume();
  Sequencer& seq = m_session.sequencer();
  // m_playing is kept so that addTabsAndCd can wire its Play CD button.
  m_playing = new NowPlayingPanel(m_session, m_main.get());
  m_main->addPanel(MainWindow::Area::Playing, m_playing);
  m_main->addPanel(MainWindow::Area::Playing, new TempoVolumePanel(controls, tv, m_main.get()));
  m_tone = std::make_unique<ToneControlWindow>(controls, m_session.toneControl());

  using M = MainWindow::Menu;
  connect(m_main->addMenuAction(M::Play, QStringLiteral("Play"), QKeySequence(Qt::Key_F1)),
          &QAction::triggered, &seq, [&seq] { seq.playPressed(); });
  QAction* delayed = m_main->addMenuAction(M::Play, QStringLiteral("Play after delay"),
                                           QKeySequence(Qt::SHIFT | Qt::Key_F1));
  // setShortcuts replaces the single key given above, so both Shift+F1 and Ctrl+F1 trigger the
  // delayed play; the first one is the key the menu shows.
  delayed->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_F1)});
  connect(delayed, &QAction::triggered, &seq, &Sequencer::playAfterDelay);
  connect(m_main->addMenuAction(M::Play, QStringLiteral("Pause"), QKeySequence(Qt::Key_F8)),
          &QAction::triggered, &seq, &Sequencer::pausePressed);
  connect(m_main->addMenuAction(M::Play, QStringLiteral("Stop"), QKeySequence(Qt::Key_F2)),
          &QAction::triggered, &seq, [&seq] { seq.stopPressed(true); });
  connect(m_main->addMenuAction(M::Play, QStringLiteral("Next Dance"), QKeySequence(Qt::Key_F4)),
          &QAction::triggered, &seq, &Sequencer::nextPressed);
  connect(m_main->addMenuAction(M::Play, QStringLiteral("Previous Dance"), QKeySequence(Qt::Key_F3)),
          &QAction::triggered, &seq, &Sequencer::previousPressed);
  m_main->menu(M::Play)->addSeparator();
  connect(&seq, &Sequencer::focusSearchRequested, m_main.get(), &MainWindow::focusSearchBox);
  connect(&seq, &Sequencer::closeRequested, m_main.get(), &QWidget::close);
  connect(m_main->addMenuAction(M::Play, QStringLiteral("Reset Tempo"), QKeySequence(Qt::Key_F5)),
          &QAction::triggered, &tv, &TempoVolumeControl::resetTempo);
  connect(m_main->addMenuAction(M::Play, QStringLiteral("Slow Down"), QKeySequence(Qt::Key_F6)),
          &QAction::triggered, &tv, &TempoVolumeControl::slowDown);
  connect(m_main->addMenuAction(M::Play, QStringLiteral("Speed Up"), QKeySequence(Qt::Key_F7)),
          &QAction::triggered, &tv, &TempoVolumeControl::speedUp);
  connect(m_main->addMenuAction(M::Play, QStringLiteral("Lower Volume"),
                                QKeySequence(Qt::SHIFT | Qt::Key_F6)),
          &QAction::triggered, &tv, &TempoVolumeControl::lowerVolume);
  connect(m_main->addMenuAction(M::Play, QStringLiteral("Raise Volume"),
                                QKeySequence(Qt::SHIFT | Qt::Key_F7)),
          &QAction::triggered, &tv, &TempoVolumeControl::raiseVolume);
  connect(m_main->addMenuAction(M::Utilities, QStringLiteral("Tone Control"),
                                QKeySequence(QStringLiteral("Ctrl+T"))),
          &QAction::triggered, m_tone.get(), &ToneControlWindow::showAndRefresh);
}

void AppShell::addSelector() {
  Selector& selector = m_session.selector();
  m_selector = new SelectorPanel(m_session, m_main.get());
  m_main->addPanel(MainWindow::Area::Selector, m_selector, 1);
  m_main->setSearchBox(m_selector->searchBox());
  m_main->setInPlaceEditProbe([this] { return m_selector->tabularView()->commentEditorOpen(); });
  connect(&selector, &Selector::focusSearchRequested, m_main.get(), &MainWindow::focusSearchBox);
  connect(m_main->duplicateWarningAction(), &QAction::triggered, &selector, &Selector::setDuplicateWarning);
  using M = MainWindow::Menu;
  // Where a control keeps Ctrl+C for itself, the main window's keys take
  // it first (MainWindowKeys).
  QAction* clear = m_main->addMenuAction(M::Options, QStringLiteral("Clear Major Selections"),
                                         QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(clear, &QAction::triggered, &selector, &Selector::clearMajorSelections);
  QAction* superClear = m_main->addMenuAction(M::Options, QStringLiteral("Super Clear"),
                                              QKeySequence(Qt::CTRL | Qt::Key_S));
  // Ctrl+S and Ctrl+Shift+C both trigger Super Clear.
  superClear->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
  connect(superClear, &QAction::triggered, &selector, &Selector::superClear);
}

void AppShell::addDisplay() {
  SecondMonitor& monitor = m_session.secondMonitor();
  m_display = std::make_unique<DanceHallDisplay>(m_session);
  m_windowServices = std::make_unique<QtWindowServices>(*m_main, *m_splash);
  // The monitor is handed the display and the window services; both are owned here through unique
  // pointers.
  monitor.setWindow(m_display.get());
  monitor.setWindowServices(m_windowServices.get());
  using M = MainWindow::Menu;
  m_displayAction = m_main->addMenuAction(M::Options, QStringLiteral("Dance Program on 2nd Monitor"),
                                          QKeySequence(Qt::Key_F11));
  m_displayAction->setCheckable(true);
  connect(m_displayAction, &QAction::triggered, &monitor, [this, &monitor] {
    // The check mark follows the display, not the click.
    m_displayAction->setChecked(monitor.isOn());
    monitor.toggle();
  });
  connect(&monitor, &SecondMonitor::onChanged, m_displayAction, &QAction::setChecked);
  connect(m_main->addMenuAction(M::Options, QStringLiteral("Reset 2nd Monitor Position+Params")),
          &QAction::triggered, &monitor, [&monitor] { monitor.reset(); });
  connect(&monitor, &SecondMonitor::focusSearchRequested, m_main.get(), &MainWindow::focusSearchBox);
  connect(m_programming->playedEarlier(), &PlayedEarlierPanel::editingChanged, &monitor,
          &SecondMonitor::setPlayedEarlierEditing);
  new ScreenSaverWatch(monitor, *m_main, *m_selector->searchBox());
  // Pointing at a name in the Selector hides the Holder's trash widget.
  connect(m_selector->rows(), &SelectorRowsWidget::pointerOverName, m_programming->holder()->trash(),
          &QWidget::hide);
}

void AppShell::addMaintenance() {
  // Both windows belong to the main window: a run's progress window then
  // holds the main window too, so nothing else starts half-way through.
  m_add = new AddDancesWindow(m_session, m_main.get());
  m_accents = new AccentedKeyboard(m_session.dialogs(), m_main.get());
  QMenu* file = m_main->menu(MainWindow::Menu::File);
  // value(0) gives a null action for an empty menu, and inserting before null appends, so either
  // way the two entries go where the first entry was.
  QAction* first = file->actions().value(0);
  auto* one = new QAction(QStringLiteral("Add individual dances"), file);
  connect(one, &QAction::triggered, m_add, [this] { m_add->openIndividualAdd(); });
  auto* group = new QAction(QStringLiteral("Add a group of dances"), file);
  connect(group, &QAction::triggered, m_add, [this] { m_add->openGroupAdd(); });
  // addDatabaseMenu has already put the backup entries first, so these two end up above them,
  // followed by a separator.
  file->insertActions(first, {one, group});
  file->insertSeparator(first);
  connect(m_add, &AddDancesWindow::closed, m_main.get(), &MainWindow::focusSearchBox);
  connect(m_add, &AddDancesWindow::accentWindowRequested, this, [this] { showAccentWindow(true); });
  // Another database: the window's captions and lists no longer hold.
  connect(&m_session.selection(), &DatabaseSelection::databaseLoaded, m_add, [this] {
    // An add in progress is left alone; only a window that is shown and idle is dismissed.
    if (m_add->isVisible() && !m_add->running()) m_add->dismiss();
  });

  m_accentAction = m_main->addMenuAction(MainWindow::Menu::Utilities,
                                         QStringLiteral("Available Accented Character Entry"));
  m_accentAction->setCheckable(true);
  connect(m_accentAction, &QAction::triggered, this, [this] {
    // The check mark follows the window: checked means shown by the entry.
    if (!m_accentAction->isChecked()) {
      m_accents->hide();
      return;
    }
    showAccentWindow(false);
  });
  // When the keyboard is dismissed by its own means, the check is cleared so the entry stays in
  // step with the window.
  connect(m_accents, &AccentedKeyboard::dismissed, m_accentAction,
          [this] { m_accentAction->setChecked(false); });

  m_hierarchy = new CountryHierarchyWindow(m_session, m_main.get());
  connect(m_main->addMenuAction(MainWindow::Menu::Utilities, QStringLiteral("Country Hierarchy")),
          &QAction::triggered, m_hierarchy, &CountryHierarchyWindow::openCountryHierarchy);
  connect(m_hierarchy, &CountryHierarchyWindow::closed, m_main.get(), &MainWindow::focusSearchBox);
}

void AppShell::addFileDrops() {
  FileDrop& drop = m_session.fileDrop();
  m_dropWindows = std::make_unique<FileDropWindows>(drop, *m_add, m_main.get());
  drop.setHost(m_dropWindows.get());
  // Where files land decides what happens to the new dances besides being
  // added: the Selector only adds them; the panels also take them at the
  // row of the drop.
  m_selector->rows()->onFilesDrop = [&drop](const QStringList& paths, int notLocal) {
    // The target is empty, so files dropped on the Selector are added without being put in any
    // panel.
    return drop.drop(paths, {}, notLocal);
  };
  // Builds one handler per panel; each keeps its panel and takes the drop row from the call.
  const auto target = [&drop](QueueTarget::Panel panel) {
    return [&drop, panel](int row, const QStringList& paths, int notLocal) {
      return drop.drop(paths, {panel, row}, notLocal);
    };
  };
  m_programming->program()->rows()->onFilesDrop = target(QueueTarget::Panel::Program);
  // Only the Program rows show the file drag label.
  m_programming->program()->rows()->fileDragLabelShown = true;
  m_programming->holder()->rows()->onFilesDrop = target(QueueTarget::Panel::Holder);
  m_programming->playlistEditor()->rows()->onFilesDrop = target(QueueTarget::Panel::Playlist);
}

void AppShell::addFavorites() {
  Favorites& favorites = m_session.favorites();
  QMenu* menu = m_main->menu(MainWindow::Menu::Favorites);
  // One menu entry is made per favourites slot, once; refreshFavoritesMenu later sets their texts
  // and visibility.
  for (int i = 0; i < Settings::kSlots; ++i) {
    QAction* entry = menu->addAction(QString());
    connect(entry, &QAction::triggered, &favorites, [&favorites, i] { favorites.menuEntry(i); });
    m_favoriteEntries << entry;
  }
  refreshFavoritesMenu();
  // The captions are the programmers' names, set when one is chosen.
  connect(&m_session, &Session::titleChanged, this, &AppShell::refreshFavoritesMenu);
  connect(&m_session, &Session::settingsApplied, this, &AppShell::refreshFavoritesMenu);
  connect(&favorites, &Favorites::focusSearchRequested, m_main.get(), &MainWindow::focusSearchBox);
}

void AppShell::refreshFavoritesMenu() {
  const QStringList names = m_session.favorites().menuNames();
  for (int i = 0; i < m_favoriteEntries.size(); ++i) {
    // value(i) gives an empty string past the end of the list, so surplus entries are hidden. '&'
    // is doubled so a name such as "A & B" shows the ampersand instead of underlining a letter.
    QString caption = names.value(i);
    m_favoriteEntries[i]->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
    m_favoriteEntries[i]->setVisible(!names.value(i).isEmpty());
  }
}

void AppShell::addDanceInfo() {
  m_popup = new DanceInfoPopup(m_session, m_main.get());
  SelectorRowsWidget* rows = m_selector->rows();
  connect(rows, &SelectorRowsWidget::infoRequested, m_popup, [this](int i, QWidget* box) {
    // i indexes the session's database, and the widget that asked is passed to the popup.
    m_popup->showDanceInfo(m_session.database().at(i), box);
  });
  connect(rows, &SelectorRowsWidget::infoReleased, m_popup, &DanceInfoPopup::closePopup);
  // The hover strip also follows the Program and Holder rows.
  HoverStrip* strip = m_selector->hoverStrip();
  connect(m_programming->program()->rows(), &QueueRowsWidget::pointerOverRow, strip,
          [this, strip](int row) { strip->showHoverInfo(m_session.queue().row(row).text); });
  // The Holder's and the playlist's rows draw what their providers give.
  for (QueueRowsWidget* rows : {m_programming->holder()->rows(), m_programming->playlistEditor()->rows()})
    connect(rows, &QueueRowsWidget::pointerOverRow, strip,
            [strip, rows](int row) { strip->showHoverInfo(rows->rowAt(row).text); });
}

void AppShell::addTabsAndCd() {
  Tabs& tabs = m_session.tabs();
  using M = MainWindow::Menu;
  m_main->menu(M::Play)->addSeparator();
  connect(m_main->addMenuAction(M::Play, QStringLiteral("Insert Tab "), QKeySequence(Qt::Key_F9)),
          &QAction::triggered, &tabs, &Tabs::insertTab);
  // F12 is one of the main window's own keys (it also reaches the display).
  connect(m_main->addMenuAction(M::Play, QStringLiteral("Next Tab\tF12")), &QAction::triggered, &tabs,
          &Tabs::nextTab);
  connect(m_main->addMenuAction(M::Play, QStringLiteral("First Tab"), QKeySequence(Qt::SHIFT | Qt::Key_F12)),
          &QAction::triggered, &tabs, &Tabs::firstTab);
  m_tabEditor = new TabEditorWindow(m_session.tabEditing(), m_main.get());
  connect(m_main->addMenuAction(M::Play, QStringLiteral("Tab Editor"), QKeySequence(Qt::SHIFT | Qt::Key_F9)),
          &QAction::triggered, m_tabEditor, &TabEditorWindow::openEditor);
  connect(m_tabEditor, &TabEditorWindow::closed, m_main.get(), &MainWindow::focusSearchBox);

  m_queueCd = new QueueCdWindow(m_session.queueCd(), m_main.get());
  // The CD window is opened from the Now Playing panel's button, not from a menu.
  connect(m_playing->playCdButton(), &QPushButton::clicked, m_queueCd, &QueueCdWindow::openWindow);
  connect(m_queueCd, &QueueCdWindow::closed, m_main.get(), &MainWindow::focusSearchBox);
}

void AppShell::addSetup() {
  m_setup = new SetupWindow(m_session, m_main.get());
  QAction* open = m_main->addMenuAction(MainWindow::Menu::Options, QStringLiteral("Setup Screen"),
                                        QKeySequence(QStringLiteral("Ctrl+I")));
  connect(open, &QAction::triggered, m_setup, &SetupWindow::openByUser);
  // After the chooser opened a database: a first run asks for the
  // nicknames on the screen itself, any other start saves unseen.
  connect(&m_session.selection(), &DatabaseSelection::setupSaveRequested, m_setup, [this](bool firstRun) {
    if (firstRun)
      m_setup->openAndSave();
    else
      m_setup->saveSilently();
  });
  connect(m_setup, &SetupWindow::closed, m_main.get(), &MainWindow::focusSearchBox);
  SecondMonitor& monitor = m_session.secondMonitor();
  // The probes read the windows each time they are called, so the monitor always sees their
  // current state.
  monitor.setSetupOpenProbe([this] { return m_setup->isVisible(); });
  // The one probe of the windows that keep the display from turning into
  // the screen saver.
  monitor.setBusyWindowsProbe([this] { return busyWindowOpen(); });
  // The length warnings measure in the fonts and room of the windows that
  // show the texts.
  using Room = SetupWindow::Room;
  const QWidget* filters = m_selector->filters();
  // Type captions are measured in a type button's font, and style and repertoire captions in the
  // filter area's font.
  const QWidget* typeButton = m_selector->filters()->typeButton(1);
  m_setup->setTextRoom(Room::Type, {typeButton->font(), 1012 / 15});
  m_setup->setTextRoom(Room::Style, {filters->font(), 1012 / 15});
  m_setup->setTextRoom(Room::Repertoire, {filters->font(), 1545 / 15});
  const QPushButton* programmer = m_chooser->programmerButton(0);
  // The room is the larger of the button's width and its minimum width, less a fixed margin.
  m_setup->setTextRoom(Room::Programmer,
                       {programmer->font(), std::max(programmer->width(), programmer->minimumWidth()) - 12});
  const QPushButton* database = m_chooser->databaseButton(DatabaseId::International);
  m_setup->setTextRoom(Room::Nickname,
                       {database->font(), std::max(database->width(), database->minimumWidth()) - 16});
}

void AppShell::addDatabaseTools() {
  m_findDances = new FindDancesWindow(m_session, m_main.get());
  using M = MainWindow::Menu;
  connect(m_main->addMenuAction(M::Utilities, QStringLiteral("Recheck Dance Database"),
                                QKeySequence(QStringLiteral("Ctrl+R"))),
          &QAction::triggered, this, [this] { recheck(); });
  connect(m_main->addMenuAction(M::Utilities, QStringLiteral("Search for Lost Music")), &QAction::triggered,
          m_findDances, &FindDancesWindow::openWindow);
  connect(m_findDances, &FindDancesWindow::closed, m_main.get(), &MainWindow::focusSearchBox);
}

bool AppShell::walking() const {
  // True while a recheck, a lost-music search or an add of dances is under way; recheck,
  // requestExit and onMainWindowClose do nothing while it holds.
  return m_rechecking || (m_findDances && m_findDances->running()) || (m_add && m_add->running());
}

DatabaseRecheck::Outcome AppShell::recheck() {
  // A default Outcome comes back while another walk runs, so a Ctrl+R during one starts nothing.
  if (walking()) return {};
  // The flag is set around the run so that walking() holds for the whole of it.
  m_rechecking = true;
  const DatabaseRecheck::Outcome out = runRecheck(m_session, m_main.get());
  m_rechecking = false;
  // The speaker question's Yes: the program closes, keeping the session.
  if (out.result == DatabaseRecheck::Result::QuitForSpeaker)
    m_main->close();
  else
    m_main->focusSearchBox();
  return out;
}

void AppShell::serveAutomation(Automation& automation) {
  serveCdAutomation(automation);
  m_history->serveAutomation(automation);
  serveDropAutomation(automation);
  // "region NAME COUNTRY...": the Country Hierarchy window open, the row of
  // that region (or the first empty one) clicked, the name typed, each
  // country chosen in the drop-down list, "&Save Hierarchy" pressed. With
  // " | " between them, names and countries may hold blanks.
  automation.addVerb(QStringLiteral("region"), [this](const QString& arg) {
    // With " | " anywhere in the argument, only that separates the parts; otherwise every blank
    // does. "region Balkans Bulgaria Romania" gives the name Balkans and two countries, while
    // "region Near East | Saudi Arabia" gives the name "Near East" and one country.
    QStringList parts = arg.contains(QLatin1String(" | "))
                            ? arg.split(QStringLiteral(" | "), Qt::SkipEmptyParts)
                            : arg.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return false;
    const QString name = parts.takeFirst().trimmed();
    if (!m_hierarchy->isVisible()) m_hierarchy->openCountryHierarchy();
    int row = -1;
    // First a row that already holds the name is used, then the first empty row; when every row
    // holds another name, the verb fails.
    for (int i = 0; i < CountryHierarchy::kRows && row < 0; ++i)
      if (m_hierarchy->hierarchy().row(i).region.trimmed() == name) row = i;
    for (int i = 0; i < CountryHierarchy::kRows && row < 0; ++i)
      if (m_hierarchy->hierarchy().row(i).region.trimmed().isEmpty()) row = i;
    if (row < 0) return false;
    m_hierarchy->clickRow(row);
    QLineEdit* box = m_hierarchy->regionBox(row);
    // selectAll followed by insert replaces the old text in a single edit.
    box->selectAll();
    box->insert(name);  // emits textEdited, as typing does
    for (const QString& country : parts) m_hierarchy->chooseCountry(country.trimmed());
    m_hierarchy->saveButton()->click();
    return true;
  });
  // "setup FIELD VALUE": the setup screen (opened when it is not) gets the
  // value in the box FIELD names; "setup-save" and "setup-quit" press its
  // buttons.
  automation.addVerb(QStringLiteral("setup"), [this](const QString& arg) {
    // The first word names the field and the rest, blanks included, is the value: "setup X a b"
    // gives field X and value "a b".
    const QString field = arg.section(QLatin1Char(' '), 0, 0);
    return m_setup->setField(field, arg.section(QLatin1Char(' '), 1));
  });
  automation.addVerb(QStringLiteral("setup-save"), [this](const QString&) {
    // Save opens the screen first when it is closed; setup-quit does nothing when the screen is
    // closed and still succeeds.
    if (!m_session.setupForm().isOpen()) m_setup->openByUser();
    m_setup->pressSave();
    return true;
  });
  automation.addVerb(QStringLiteral("setup-quit"), [this](const QString&) {
    if (m_session.setupForm().isOpen()) m_setup->pressQuit();
    return true;
  });
  // "recheck": Ctrl+R, its questions answered by their default buttons.
  automation.addVerb(QStringLiteral("recheck"), [this, &automation](const QString&) {
    // The counts are noted even when another walk made recheck return a default Outcome.
    const DatabaseRecheck::Outcome out = recheck();
    automation.setResult(QStringLiteral("recheck"),
                         QStringLiteral("problems %1, missing %2, unreadable %3, marked %4")
                             .arg(out.problems)
                             .arg(out.missing)
                             .arg(out.unreadable)
                             .arg(out.marked));
    return true;
  });
  // "find-lost FOLDER": "Search for Lost Music", the folder chosen as the
  // starting directory, "&Do it", then "Finish".
  automation.addVerb(QStringLiteral("find-lost"), [this, &automation](const QString& arg) {
    m_findDances->openWindow();
    m_findDances->chooseFolder(arg.trimmed());
    // The search runs within doIt, and the window is closed after the result is noted.
    const LostMusicSearch::Outcome out = m_findDances->doIt();
    automation.setResult(QStringLiteral("lost"),
                         QStringLiteral("in place %1, found %2, not found %3: %4")
                             .arg(out.inPlace)
                             .arg(out.found)
                             .arg(out.notFound)
                             .arg(out.foundNames.join(QStringLiteral(" | "))));
    m_findDances->close();
    return true;
  });
  serveUpdateAutomation(automation);
  // "add-folder [--subfolders] PATH": the group window with its defaults,
  // the folder clicked, the Add button pressed.
  automation.addVerb(QStringLiteral("add-folder"), [this, &automation](const QString& arg) {
    QString path = arg.trimmed();
    const bool subfolders = path.startsWith(QLatin1String("--subfolders "));
    // 13 is the length of "--subfolders ", so "--subfolders /music/x" leaves "/music/x".
    if (subfolders) path = path.mid(13).trimmed();
    // The verb fails when the group window cannot be opened. Otherwise the checkbox is set from
    // the flag either way, so a tick left from an earlier run does not carry over.
    if (!m_add->openGroupAdd()) return false;
    m_add->chooseFolder(path);
    m_add->subfoldersBox()->setChecked(subfolders);
    m_add->addButton()->click();
    // The dances this Add put in are handed to the automation before the window is dismissed.
    automation.setLastAdded(m_add->lastAdded());
    m_add->dismiss();
    return true;
  });
  // "add-file PATH [as NAME]": the individual window, the file's folder and
  // the file clicked, the display name typed when given, Add pressed.
  automation.addVerb(QStringLiteral("add-file"), [this, &automation](const QString& arg) {
    // The last " as " splits the path from the name, and 4 skips over " as ": "/m/a.mp3 as Hora"
    // gives the path "/m/a.mp3" and the name "Hora".
    const qsizetype as = arg.lastIndexOf(QLatin1String(" as "));
    const QString path = (as < 0 ? arg : arg.left(as)).trimmed();
    const QFileInfo info(path);
    if (!m_add->openIndividualAdd()) return false;
    m_add->chooseFolder(info.path());
    m_add->chooseFile(info.fileName());
    if (as >= 0) m_add->typeDisplayName(arg.mid(as + 4).trimmed());
    m_add->addButton()->click();
    automation.setLastAdded(m_add->lastAdded());
    m_add->dismiss();
    return true;
  });
}

void AppShell::serveDropAutomation(Automation& automation) {
  // "drop-files TARGET PATH...": the paths dropped on the Selector
  // ("selector") or on a row of a panel ("program:N", "holder:N",
  // "playlist:N"), then each dropped folder added with the window's values
  // and "&Do Next Directory" pressed, then "&Add All Imported Dances". With
  // " | " between them, paths may hold blanks.
  automation.addVerb(QStringLiteral("drop-files"), [this, &automation](const QString& arg) {
    QStringList parts = arg.contains(QLatin1String(" | "))
                            ? arg.split(QStringLiteral(" | "), Qt::SkipEmptyParts)
                            : arg.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // At least a target and one path are needed.
    if (parts.size() < 2) return false;
    const QString where = parts.takeFirst().trimmed();
    QueueTarget target;
    const QString panel = where.section(QLatin1Char(':'), 0, 0);
    // "program:3" gives row 3. "selector" has no part after a colon, so the row reads 0 and the
    // panel stays as QueueTarget starts.
    target.row = where.section(QLatin1Char(':'), 1).toInt();
    if (panel == QLatin1String("program"))
      target.panel = QueueTarget::Panel::Program;
    else if (panel == QLatin1String("holder"))
      target.panel = QueueTarget::Panel::Holder;
    else if (panel == QLatin1String("playlist"))
      target.panel = QueueTarget::Panel::Playlist;
    else if (panel != QLatin1String("selector"))
      return false;
    for (QString& p : parts) p = p.trimmed();
    FileDrop& drop = m_session.fileDrop();
    if (!drop.drop(parts, target)) return false;
    // The instruction page waits for no hand here: it becomes a message.
    m_dropWindows->setPageShower(
        [this](const QString& text) { m_session.dialogs().inform(text, QStringLiteral("Import Dances")); });
    QStringList added;
    // Each step first runs the pending work. In WaitingForFolder or Importing it then presses Add
    // and collects the new dances; if the state has not moved and the window is still shown, it
    // presses Done to go to the next folder. Any other state with nothing pending ends the loop,
    // and 10000 steps bound it.
    for (int step = 0; step < 10000 && drop.busy(); ++step) {
      drop.runPending();
      const FileDrop::State state = drop.state();
      if (state == FileDrop::State::WaitingForFolder || state == FileDrop::State::Importing) {
        m_add->addButton()->click();
        added += m_add->lastAdded();
        if (drop.state() == state && m_add->isVisible()) m_add->doneButton()->click();
      } else if (!drop.hasPending()) {
        break;
      }
    }
    // The page shower is cleared after the run, so the message only replaces the page for scripted
    // drops.
    m_dropWindows->setPageShower(nullptr);
    automation.setLastAdded(added);
    // The verb succeeds only when the drop has been worked through to the end.
    return !drop.busy();
  });
}

void AppShell::serveCdAutomation(Automation& automation) {
  // "cd-drive DEVICE": the Queue CD window open, that drive chosen in its list.
  automation.addVerb(QStringLiteral("cd-drive"), [this](const QString& arg) {
    if (!m_queueCd->isVisible() && !m_queueCd->openWindow()) return false;
    QComboBox* drives = m_queueCd->driveList();
    // A device the list lacks is added to it and chosen, so any name can be given.
    int index = drives->findText(arg.trimmed());
    if (index < 0) {
      drives->addItem(arg.trimmed());
      index = drives->count() - 1;
    }
    drives->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
    // emitted here to run the window's own handling.
    Q_EMIT drives->activated(index);
    // Success needs the CD queue to be on that device and to have found at least one track.
    return m_session.queueCd().device() == arg.trimmed() && !m_session.queueCd().tracks().empty();
  });
  // "cd-queue N": "Play CD" pressed (unless the window is open), track N clicked.
  automation.addVerb(QStringLiteral("cd-queue"), [this](const QString& arg) {
    if (!m_queueCd->isVisible() && !m_queueCd->openWindow()) return false;
    // N counts from 1. A number out of range, or text that is not a number (which reads as 0,
    // giving item -1), yields no item, and the verb fails.
    QListWidgetItem* item = m_queueCd->trackList()->item(arg.trimmed().toInt() - 1);
    if (!item) return false;
    Q_EMIT m_queueCd->trackList()->itemClicked(item);
    return true;
  });
}

void AppShell::showAccentWindow(bool besideAddWindow) {
  m_accents->showAtItsPlace();
  m_accentAction->setChecked(true);
  // The add window is moved only when the keyboard was asked for from that window.
  if (besideAddWindow) m_add->move(5470 / 15, 2000 / 15);
}

void AppShell::addPlaylistAndExport() {
  using M = MainWindow::Menu;
  PlaylistEditor& editor = m_session.playlistEditor();
  connect(m_main->addMenuAction(M::Utilities, QStringLiteral("PlayList Editor"),
                                QKeySequence(QStringLiteral("Ctrl+L"))),
          &QAction::triggered, &editor, &PlaylistEditor::toggle);
  m_export = std::make_unique<ExportListWindow>(m_session);
  QAction* exportList = m_main->addMenuAction(M::File, QStringLiteral("Export Selected Dance List"),
                                              QKeySequence(QStringLiteral("Ctrl+E")));
  // The export window has no parent; showAndRefresh is handed the main window each time it is
  // shown.
  connect(exportList, &QAction::triggered, m_export.get(),
          [this] { m_export->showAndRefresh(m_main.get()); });
  // Above the separator and "E&xit", with the other file entries.
  QMenu* file = m_main->menu(M::File);
  // addMenuAction appended the entry; it is taken out and put back before the first separator in
  // the menu as it stands now.
  file->removeAction(exportList);
  const QList<QAction*> entries = file->actions();
  for (int i = 0; i < entries.size(); ++i) {
    if (entries[i]->isSeparator()) {
      file->insertAction(entries[i], exportList);
      break;
    }
  }
}

void AppShell::addDatabaseMenu() {
  QMenu* file = m_main->menu(MainWindow::Menu::File);
  QAction* first = file->actions().value(0);
  QAction* backup = new QAction(QStringLiteral("Backup Database (write to _bu)"), file);
  backup->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
  connect(backup, &QAction::triggered, this, [this] { m_session.writeBackup(); });
  QAction* restore = new QAction(QStringLiteral("Read Database From Backup Location (_bu)"), file);
  connect(restore, &QAction::triggered, this, [this] {
    // Both restores are refused while dropped files are being worked through; the backup write is
    // not.
    if (!m_session.fileDrop().refuseWhileBusy()) m_session.restoreFromBackup();
  });
  QAction* restoreAll =
      new QAction(QStringLiteral("Read Database+Ini file From Backup Location (_bu)"), file);
  connect(restoreAll, &QAction::triggered, this, [this] {
    if (!m_session.fileDrop().refuseWhileBusy()) m_session.restoreWithSettings();
  });
  file->insertActions(first, {backup, restore, restoreAll});
  file->insertSeparator(first);
}

// The drop windows are destroyed with the shell, so the file drop is told to forget them first.
AppShell::~AppShell() { m_session.fileDrop().setHost(nullptr); }

bool AppShell::start() {
  const Session::StartOutcome outcome = m_session.startUp(*this);
  // Whatever ended the program during the start-up ends it now: the event
  // loop has not run yet, so a request to leave it would go unheard.
  if (m_shutDown) return false;
  // Three outcomes end the program here; the other three go on to the event loop.
  switch (outcome) {
    case Session::StartOutcome::AlreadyRunning:
    case Session::StartOutcome::AudioFailed:
    case Session::StartOutcome::MustEnd:
      return false;
    case Session::StartOutcome::Resumed:
    case Session::StartOutcome::SettingsUnusable:
    case Session::StartOutcome::ChooserShown:
      break;
  }
  return true;
}

void AppShell::showSplash() {
  m_splash->show();
  // repaint draws the splash at once, before any event loop runs.
  m_splash->repaint();
}

void AppShell::hideSplash() { m_splash->hide(); }

void AppShell::applySettings() {
  const Settings& s = m_session.settings();
  m_main->duplicateWarningAction()->setChecked(
      s.duplicateWarning[static_cast<std::size_t>(
          database_id::index(m_session.currentDatabase()))] != 0);
  m_displayAction->setChecked(m_session.secondMonitor().isOn());
  m_selector->filters()->applyCaptions();
  m_main->update();
}

void AppShell::showStartupChooser() { m_session.selection().showAtStart(); }

void AppShell::showMainWindow() {
  m_main->show();
  m_main->raise();
}

void AppShell::endWithoutSaving() {
  m_chooser->hide();
  m_shutDown = true;
  // finished reaches main, which exits the event loop with 0; no Session shutdown happens on this
  // path.
  Q_EMIT finished();
}

void AppShell::setHeading(const QString& text) { m_chooser->setHeading(text); }

void AppShell::setProgrammerCaptions(const std::array<QString, kProgrammerButtons>& captions) {
  m_chooser->setProgrammerCaptions(captions);
}

void AppShell::setProgrammerButtonsVisible(bool visible) {
  m_chooser->setProgrammerButtonsVisible(visible);
}

void AppShell::setTodaysProgrammerVisible(bool visible) {
  m_chooser->setTodaysProgrammerLabelVisible(visible);
}

void AppShell::setDatabaseCaptions(const QString& database1, const QString& database2) {
  m_chooser->setDatabaseCaptions(database1, database2);
}

void AppShell::setDatabaseButtonsVisible(bool visible) {
  m_chooser->setDatabaseButtonsVisible(visible);
}

void AppShell::showChooser() {
  m_chooser->show();
  m_chooser->raise();
}

void AppShell::hideChooser() { m_chooser->hide(); }
void AppShell::hideMainWindow() { m_main->hide(); }
bool AppShell::mainWindowVisible() const { return m_main->isVisible(); }

bool AppShell::confirmExit(bool fromCloseBox) {
  PlaylistEditor& editor = m_session.playlistEditor();
  const auto decision = m_session.confirmExit(editor.hasUnsavedEdits(), fromCloseBox);
  // If the exit is cancelled because of unsaved playlist edits, the editor is opened, when it is
  // closed, so the user can see them.
  if (decision == Session::ExitDecision::CancelAndShowPlaylist && !editor.isOpen()) editor.open();
  return decision == Session::ExitDecision::Exit;
}

void AppShell::requestExit(bool fromCloseBox) {
  if (walking()) return;
  if (!confirmExit(fromCloseBox)) return;
  shutdownAndFinish();
}

bool AppShell::onMainWindowClose() {
  // Once shutdownAndFinish has set the flag, its own closeForShutdown and any later close go
  // through without asking.
  if (m_shutDown) return true;
  // Never in the middle of adding dances, a recheck or a search.
  if (walking()) return false;
  if (!confirmExit(true)) return false;
  shutdownAndFinish();
  return true;
}

void AppShell::shutdownAndFinish() {
  // Repeated calls do nothing. The flag is set before the main window is closed, so
  // onMainWindowClose lets that close through.
  if (m_shutDown) return;
  m_shutDown = true;
  m_session.setupForm().abandon();
  m_session.shutdown(*this);
  m_main->closeForShutdown();
  m_chooser->hide();
  m_export->close();
  m_history->closeAll();
  Q_EMIT finished();
}

void AppShell::setBusyCursor(bool busy) {
  // Only a change pushes or pops the override cursor, so repeated calls with the same value keep
  // Qt's cursor stack balanced.
  if (busy == m_busy) return;
  m_busy = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void AppShell::removeWheelSupport() {}

void AppShell::closeDisplay() { m_display->closeForShutdown(); }

int AppShell::currentRepertoireMask() const { return m_session.selector().filter().repertoireBits; }

void AppShell::setFinalTitle() { m_main->setWindowTitle(QStringLiteral("KestraPlayer")); }

}  // namespace kestra
