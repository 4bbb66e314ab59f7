/*
 * Builds the Frequency Count-er window over a FrequencyCount, which holds the state while the
 * widgets show it and pass edits back. Opening copies the count's box texts and weekdays into the
 * widgets. After that, the count's changed signal drives refresh, which redraws the heading, text
 * and counters, and relists the files when the folder differs. Go writes the twelve date boxes
 * back into the count before counting, while weekday boxes and file clicks reach it at once.
 * Closing the window closes the count and emits closed.
 */
#include "history/ui/FrequencyCounterWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "history/FrequencyCount.h"
#include "history/PastLogFiles.h"

namespace kestra {

FrequencyCounterWindow::FrequencyCounterWindow(FrequencyCount& count, QWidget* parent)
    : QWidget(parent, Qt::Window), m_count(count) {
  setObjectName(QStringLiteral("FrequencyCounterWindow"));
  setWindowTitle(QStringLiteral(" Frequency Count-er"));
  resize(720, 560);
  auto* layout = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  auto* dates = new QGridLayout;
  dates->addWidget(new QLabel(QStringLiteral("Year         Month      Day"), this), 0, 1, 1, 6);
  for (int row = 0; row < 2; ++row) {
    const bool to = row == 1;
    dates->addWidget(new QLabel(to ? QStringLiteral("To:") : QStringLiteral("From:"), this), row + 1, 0);
    for (int i = 0; i < 6; ++i) {
      auto* box = new QLineEdit(this);
      box->setObjectName(QStringLiteral("%1%2").arg(to ? "to" : "from").arg(i));
      box->setFixedWidth(24);
      box->setAlignment(Qt::AlignCenter);
      // textEdited fires only for the user's typing, not for setText, so typed() rewriting the box
      // does not call itself again.
      connect(box, &QLineEdit::textEdited, this, [this, to, i](const QString& t) { typed(to, i, t); });
      dates->addWidget(box, row + 1, i + 1);
      (to ? m_to : m_from)[static_cast<std::size_t>(i)] = box;
    }
  }
  left->addLayout(dates);
  for (int d = 0; d < 7; ++d) {
    auto* box = new QCheckBox(past_logs::weekdaysFromMonday()[static_cast<std::size_t>(d)], this);
    // A weekday changes which logs the count takes, so the list is redrawn right after.
    connect(box, &QCheckBox::toggled, this, [this, d](bool on) {
      m_count.setWeekday(d, on);
      listFiles();
    });
    left->addWidget(box);
    m_weekdays[static_cast<std::size_t>(d)] = box;
  }
  m_folder = new QLabel(this);
  m_folder->setTextFormat(Qt::PlainText);
  m_folder->setWordWrap(true);
  left->addWidget(m_folder);
  m_files = new QListWidget(this);
  m_files->setObjectName(QStringLiteral("frequencyFiles"));
  left->addWidget(m_files, 1);
  auto* counters = new QGridLayout;
  m_evaluated = new QLabel(QStringLiteral("0"), this);
  m_total = new QLabel(QStringLiteral("0"), this);
  counters->addWidget(new QLabel(QStringLiteral("Files evaluated:"), this), 0, 0);
  counters->addWidget(m_evaluated, 0, 1);
  counters->addWidget(new QLabel(QStringLiteral("Total dances:"), this), 1, 0);
  counters->addWidget(m_total, 1, 1);
  left->addLayout(counters);
  auto* buttons = new QHBoxLayout;
  m_go = new QPushButton(QStringLiteral("&Go"), this);
  m_save = new QPushButton(QStringLiteral("&Save"), this);
  m_exit = new QPushButton(QStringLiteral("&Exit"), this);
  buttons->addWidget(m_go);
  buttons->addWidget(m_save);
  buttons->addWidget(m_exit);
  left->addLayout(buttons);
  layout->addLayout(left);

  auto* right = new QVBoxLayout;
  m_heading = new QLabel(this);
  m_heading->setTextFormat(Qt::PlainText);
  right->addWidget(m_heading);
  m_text = new QPlainTextEdit(this);
  m_text->setObjectName(QStringLiteral("frequencyText"));
  m_text->setReadOnly(true);
  right->addWidget(m_text, 1);
  layout->addLayout(right, 1);

  connect(&m_count, &FrequencyCount::changed, this, &FrequencyCounterWindow::refresh);
  // A clicked log is shown through the count, and its changed signal brings the text back through
  // refresh.
  connect(m_files, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { m_count.showFile(item->text()); });
  connect(m_go, &QPushButton::clicked, this, [this] {
    // The count works on its own copy of the box texts, so they are written into it before go().
    for (int i = 0; i < 6; ++i) {
      m_count.fromBoxes()[static_cast<std::size_t>(i)] = m_from[static_cast<std::size_t>(i)]->text();
      m_count.toBoxes()[static_cast<std::size_t>(i)] = m_to[static_cast<std::size_t>(i)]->text();
    }
    m_count.go();
  });
  connect(m_save, &QPushButton::clicked, this, [this] { m_count.save(); });
  connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
}

bool FrequencyCounterWindow::openAndShow() {
  if (!m_count.open()) return false;
  for (int i = 0; i < 6; ++i) {
    m_from[static_cast<std::size_t>(i)]->setText(m_count.fromBoxes()[static_cast<std::size_t>(i)]);
    m_to[static_cast<std::size_t>(i)]->setText(m_count.toBoxes()[static_cast<std::size_t>(i)]);
  }
  for (int d = 0; d < 7; ++d) {
    // Blocked so that restoring each weekday box does not call setWeekday and listFiles seven
    // times over.
    const QSignalBlocker quiet(m_weekdays[static_cast<std::size_t>(d)]);
    m_weekdays[static_cast<std::size_t>(d)]->setChecked(m_count.weekday(d));
  }
  // refresh relists only when the folder label changed; listFiles after it lists anyway, so the
  // weekdays just restored apply even for the same folder.
  refresh();
  listFiles();
  show();
  raise();
  activateWindow();
  return true;
}

void FrequencyCounterWindow::refresh() {
  // Another database: its own logs.
  if (m_folder->text() != m_count.folder()) {
    m_folder->setText(m_count.folder());
    listFiles();
  }
  m_heading->setText(m_count.heading());
  m_text->setPlainText(m_count.text());
  m_evaluated->setText(QString::number(m_count.filesEvaluated()));
  m_total->setText(QString::number(m_count.totalDances()));
}

void FrequencyCounterWindow::listFiles() {
  m_files->clear();
  m_files->addItems(m_count.files());
}

void FrequencyCounterWindow::typed(bool to, int i, const QString& text) {
  QLineEdit* box = dateBox(to, i);
  // boxText decides what of the typed text stays; an empty result leaves the focus in this box.
  const QString kept = FrequencyCount::boxText(text);
  box->setText(kept);
  if (kept.isEmpty()) return;
  // The sixth "From:" box leads to the first "To:" box.
  QLineEdit* next = i < 5 ? dateBox(to, i + 1) : (to ? nullptr : dateBox(true, 0));
  // Only the sixth To: box has no next box: a digit typed into to5 keeps the focus there, while
  // one in from5 moves to to0.
  if (!next) return;
  next->setFocus();
  // Selecting the next box's text lets the next digit replace it rather than join it.
  next->selectAll();
}

void FrequencyCounterWindow::closeEvent(QCloseEvent* event) {
  // The count is closed before closed is emitted, so whoever handles closed finds it already shut.
  m_count.close();
  event->accept();
  Q_EMIT closed();
}

}  // namespace kestra
