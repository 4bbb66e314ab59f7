/*
 * Builds the start-up window: a bold heading, a four-column grid of programmer buttons, a label,
 * and a row of two database buttons that start hidden. Clicks leave through signals carrying the
 * programmer button's caption or the DatabaseId, so the receiver decides what they mean. A
 * programmer button is shown only while both the overall visibility flag and its own non-empty
 * caption allow it, so setProgrammerCaptions and setProgrammerButtonsVisible can be called in
 * either order. A close from the close box becomes closeRequested instead of closing the window.
 */
#include "app/ui/StartupChooser.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestra {

StartupChooser::StartupChooser(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("StartupChooser"));
  setWindowTitle(QStringLiteral("KestraPlayer"));
  auto* layout = new QVBoxLayout(this);
  m_heading = new QLabel(QStringLiteral("Please select today's programmer"), this);
  QFont big = m_heading->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  m_heading->setFont(big);
  m_heading->setAlignment(Qt::AlignCenter);
  layout->addWidget(m_heading);

  auto* grid = new QGridLayout;
  for (int i = 0; i < kProgrammerButtons; ++i) {
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("programmer%1").arg(i));
    button->setMinimumSize(150, 40);
    // Four columns per row: with 16 buttons, button 5 goes to row 1, column 1, which gives a 4 by
    // 4 grid.
    grid->addWidget(button, i / 4, i % 4);
    // The caption is read when the button is clicked, so after setProgrammerCaptions the signal
    // reports the new text without reconnecting.
    connect(button, &QPushButton::clicked, this,
            [this, button] { Q_EMIT programmerPressed(button->text()); });
    m_programmers[static_cast<std::size_t>(i)] = button;
  }
  layout->addLayout(grid);

  m_todaysProgrammer = new QLabel(QStringLiteral("Today's programmer is:"), this);
  layout->addWidget(m_todaysProgrammer, 0, Qt::AlignCenter);

  auto* dbRow = new QHBoxLayout;
  for (DatabaseId id : {DatabaseId::International, DatabaseId::Israeli}) {
    auto* button = new QPushButton(this);
    button->setObjectName(id == DatabaseId::International ? QStringLiteral("database1")
                                                          : QStringLiteral("database2"));
    button->setMinimumSize(260, 80);
    button->setFont(big);
    // Only setDatabaseButtonsVisible(true) shows these.
    button->hide();
    dbRow->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, id] { Q_EMIT databasePressed(id); });
    // Stored at database_id::index(id), the same lookup databaseButton uses, so which button
    // setDatabaseCaptions fills first depends on that mapping.
    m_databases[static_cast<std::size_t>(database_id::index(id))] = button;
  }
  layout->addLayout(dbRow);
}

void StartupChooser::setHeading(const QString& text) { m_heading->setText(text); }
QString StartupChooser::heading() const { return m_heading->text(); }

void StartupChooser::setProgrammerCaptions(
    const std::array<QString, kProgrammerButtons>& captions) {
  for (std::size_t i = 0; i < captions.size(); ++i) {
    m_programmers[i]->setText(captions[i]);
    // Remembers which captions are non-empty, so a later setProgrammerButtonsVisible(true) keeps
    // the empty ones hidden.
    m_shown[i] = !captions[i].isEmpty();
    m_programmers[i]->setVisible(m_programmersVisible && m_shown[i]);
  }
}

void StartupChooser::setProgrammerButtonsVisible(bool visible) {
  m_programmersVisible = visible;
  for (std::size_t i = 0; i < m_programmers.size(); ++i)
    m_programmers[i]->setVisible(visible && m_shown[i]);
}

void StartupChooser::setTodaysProgrammerLabelVisible(bool visible) {
  m_todaysProgrammer->setVisible(visible);
}

void StartupChooser::setDatabaseCaptions(const QString& database1, const QString& database2) {
  m_databases[0]->setText(database1);
  m_databases[1]->setText(database2);
}

void StartupChooser::setDatabaseButtonsVisible(bool visible) {
  for (QPushButton* b : m_databases) b->setVisible(visible);
}

void StartupChooser::closeEvent(QCloseEvent* event) {
  // Spontaneous closes (the close box) are for the receiver to decide.
  if (event->spontaneous()) {
    // Ignoring the event keeps the window open; a receiver that wants it gone calls close(), whose
    // event is not spontaneous and so reaches accept().
    event->ignore();
    Q_EMIT closeRequested();
    return;
  }
  event->accept();
}

}  // namespace kestra
