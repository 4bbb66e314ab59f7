/*
 * Creates the three history windows and wires them into the main window: menu actions, the button
 * in the played-earlier area, and focus going back to the search box when a window closes. The
 * Magic Programmer action is a check item whose mark follows the model's open state. The
 * automation verbs drive the same widgets a user would, clicking buttons and filling boxes, and
 * report success from the models' state afterwards.
 */
#include "history/ui/HistoryWindows.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include "app/Automation.h"
#include "app/Session.h"
#include "app/ui/MainWindow.h"
#include "history/ui/FrequencyCounterWindow.h"
#include "history/ui/MagicProgrammerWindow.h"
#include "history/ui/PastProgramsWindow.h"

namespace kestra {

HistoryWindows::HistoryWindows(Session& session, MainWindow& main)
    : QObject(&main), m_session(session), m_main(main) {
  History& history = session.history();
  // Windows of their own, above the main window but not inside it.
  m_past = new PastProgramsWindow(history.pastPrograms(), &main);
  m_frequency = new FrequencyCounterWindow(history.frequencyCount(), &main);
  m_magic = new MagicProgrammerWindow(history.magicProgrammer(), &main);

  using M = MainWindow::Menu;
  m_pastAction = main.addMenuAction(M::Utilities, QStringLiteral("Observe/Play Past Programs"),
                                    QKeySequence(QStringLiteral("Ctrl+O")));
  m_frequencyAction = main.addMenuAction(M::Utilities, QStringLiteral("Frequency Count"),
                                         QKeySequence(QStringLiteral("Ctrl+F")));
  m_magicAction = main.addMenuAction(M::Utilities, QStringLiteral("Magic Programmer"),
                                     QKeySequence(QStringLiteral("Ctrl+M")));
  // Checkable so the menu shows whether the Magic Programmer is open.
  m_magicAction->setCheckable(true);
  connect(m_pastAction, &QAction::triggered, this, &HistoryWindows::openPastPrograms);
  connect(m_frequencyAction, &QAction::triggered, this, &HistoryWindows::openFrequencyCount);
  connect(m_magicAction, &QAction::triggered, this, &HistoryWindows::toggleMagic);

  m_viewPast = new QPushButton(QStringLiteral("&View a Past Program"), &main);
  m_viewPast->setObjectName(QStringLiteral("viewPastProgram"));
  main.addPanel(MainWindow::Area::PlayedEarlier, m_viewPast);
  connect(m_viewPast, &QPushButton::clicked, this, &HistoryWindows::openPastPrograms);

  connect(m_past, &PastProgramsWindow::closed, &main, &MainWindow::focusSearchBox);
  connect(m_frequency, &FrequencyCounterWindow::closed, &main, &MainWindow::focusSearchBox);
  // The Magic Programmer's Step 1 button opens the same Frequency Count window as Ctrl+F.
  connect(m_magic, &MagicProgrammerWindow::frequencyCountRequested, this,
          &HistoryWindows::openFrequencyCount);
  // The check mark follows the window.
  connect(&history.magicProgrammer(), &MagicProgrammer::changed, m_magicAction,
          [this] { m_magicAction->setChecked(m_session.history().magicProgrammer().isOpen()); });
  connect(m_magic, &MagicProgrammerWindow::closed, this, [this] {
    m_magicAction->setChecked(false);
    m_main.focusSearchBox();
  });
}

HistoryWindows::~HistoryWindows() = default;

void HistoryWindows::openPastPrograms() { m_past->openAndShow(); }

void HistoryWindows::openFrequencyCount() { m_frequency->openAndShow(); }

void HistoryWindows::toggleMagic() {
  MagicProgrammer& magic = m_session.history().magicProgrammer();
  // An open Magic Programmer is closed through its model; the model's closed signal hides the
  // window, which then unchecks the action.
  if (magic.isOpen()) {
    magic.close();
    return;
  }
  m_magic->openAndShow();
  // Set here too because automation calls this directly, with no menu click to check the action.
  m_magicAction->setChecked(true);
}

void HistoryWindows::closeAll() {
  // Only the Magic Programmer's model is closed here; the other two windows are just hidden.
  m_session.history().magicProgrammer().close();
  m_past->hide();
  m_frequency->hide();
  m_magic->hide();
}

void HistoryWindows::serveAutomation(Automation& automation) {
  // "past-autoplay FILE": the window opened, the log clicked in the list
  // by name, Auto-Play pressed (its question answered Yes).
  automation.addVerb(QStringLiteral("past-autoplay"), [this](const QString& arg) {
    openPastPrograms();
    // The argument is trimmed and matched whole against the alphabetical list's lines; no match
    // fails the verb.
    const QList<QListWidgetItem*> found =
        m_past->alphabeticalList()->findItems(arg.trimmed(), Qt::MatchExactly);
    if (found.isEmpty()) return false;
    // Emitting itemClicked stands in for the mouse click, so the model shows the log just as a
    // user's click would.
    Q_EMIT m_past->alphabeticalList()->itemClicked(found.first());
    m_past->autoPlayButton()->click();
    // Auto-Play closes the window after doing something, so a window still open means nothing was
    // played.
    return !m_session.history().pastPrograms().isOpen();
  });
  // "frequency-count FROM TO": yymmdd each ("-" leaves the boxes empty),
  // typed into the boxes; Go, then Save.
  automation.addVerb(QStringLiteral("frequency-count"), [this](const QString& arg) {
    const QStringList dates = arg.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (dates.size() != 2 || !m_frequency->openAndShow()) return false;
    for (int to = 0; to < 2; ++to) {
      // "-" becomes an empty date, so every box gets mid(i,1) of it, which is nothing; "240101"
      // gives the From boxes 2, 4, 0, 1, 0, 1.
      const QString date = dates[to] == QLatin1String("-") ? QString() : dates[to];
      for (int i = 0; i < 6; ++i) {
        QLineEdit* box = m_frequency->dateBox(to == 1, i);
        // setText does not emit textEdited, so the per-box filtering and focus moves of typing are
        // skipped.
        box->setText(date.mid(i, 1));
      }
    }
    m_frequency->goButton()->click();
    m_frequency->saveButton()->click();
    return m_session.history().frequencyCount().hasCount();
  });
  // "magic-run END-TIME": "h:mm" on the 12-hour clock, or "+MINUTES" from
  // now; the window opened, the end time set, Run pressed.
  automation.addVerb(QStringLiteral("magic-run"), [this](const QString& arg) {
    MagicProgrammer& magic = m_session.history().magicProgrammer();
    // Opened through toggleMagic only when closed, since toggling an open one would close it.
    if (!magic.isOpen()) toggleMagic();
    QTime end;
    if (arg.trimmed().startsWith(QLatin1Char('+')))
      end = m_session.history().now().time().addSecs(arg.trimmed().mid(1).toInt() * 60);
    else
      end = QTime::fromString(arg.trimmed(), QStringLiteral("h:mm"));
    if (!end.isValid()) return false;
    // The hour goes on the 12-hour clock, so 0 and 12 both become 12 and 15 becomes 3; the minute
    // is written with two digits, as in "05".
    m_magic->hourBox()->setValue(end.hour() % 12 == 0 ? 12 : end.hour() % 12);
    m_magic->minuteBox()->setCurrentText(QStringLiteral("%1").arg(end.minute(), 2, 10, QLatin1Char('0')));
    // Run reads the boxes as set here before asking the model to run.
    m_magic->runButton()->click();
    return magic.state() == MagicProgrammer::State::Running;
  });
}

}  // namespace kestra
