/*
 * Builds the Past Programs window over a PastPrograms model. It holds the order check box, the
 * alphabetical and by-date lists stacked so that one shows at a time, and the content of the
 * viewed log. User actions go to the model, whose changed signal calls refresh to redraw from it;
 * the lists are rebuilt only when the model's listing count moves. Hovering over a list line
 * selects it and shows that log's programmer.
 */
#include "history/ui/PastProgramsWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "history/PastPrograms.h"

namespace kestra {

namespace {

// A list whose lines follow the pointer.
QListWidget* makeList(QWidget* parent, const QString& name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  // Mouse tracking makes itemEntered fire while no button is held, which the hover in pointAt
  // needs.
  list->setMouseTracking(true);
  // Uniform heights spare the list from measuring each line of a long file list.
  list->setUniformItemSizes(true);
  return list;
}

void fill(QListWidget* list, const QStringList& items) {
  // No signal of the list fires while it is emptied and filled again.
  const QSignalBlocker quiet(list);
  list->clear();
  list->addItems(items);
}

}  // namespace

PastProgramsWindow::PastProgramsWindow(PastPrograms& past, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_past(past) {
  setObjectName(QStringLiteral("PastProgramsWindow"));
  setWindowTitle(QStringLiteral("Past Programs"));
  resize(6705 / 15, 7155 / 15);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  m_order = new QCheckBox(this);
  m_order->setObjectName(QStringLiteral("pastOrder"));
  m_programmer = new QLabel(this);
  m_programmer->setObjectName(QStringLiteral("pastProgrammer"));
  m_programmer->setTextFormat(Qt::PlainText);
  top->addWidget(m_order, 1);
  top->addWidget(m_programmer);
  layout->addLayout(top);

  auto* middle = new QHBoxLayout;
  m_lists = new QStackedWidget(this);
  m_alpha = makeList(m_lists, QStringLiteral("pastAlphabetical"));
  m_byDate = makeList(m_lists, QStringLiteral("pastByDate"));
  m_lists->addWidget(m_alpha);
  m_lists->addWidget(m_byDate);
  middle->addWidget(m_lists, 2);
  m_content = new QListWidget(this);
  m_content->setObjectName(QStringLiteral("pastContent"));
  QFont small(QStringLiteral("Arial"));
  small.setPointSizeF(8.25);
  m_content->setFont(small);
  middle->addWidget(m_content, 3);
  layout->addLayout(middle, 1);

  auto* hint = new QLabel(
      QStringLiteral("Click on a dance name to append to bottom of the program queue"), this);
  hint->setWordWrap(true);
  layout->addWidget(hint);
  auto* legend = new QHBoxLayout;
  auto* stars = new QLabel(QStringLiteral("***"), this);
  stars->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
  auto* excluded = new QLabel(QStringLiteral("indicates that the dance was already played at this "
                                             "session - it will be EXCLUDED"),
                              this);
  excluded->setWordWrap(true);
  legend->addWidget(stars);
  legend->addWidget(excluded, 1);
  layout->addLayout(legend);

  auto* buttons = new QHBoxLayout;
  m_view = new QPushButton(QStringLiteral("&View Selected"), this);
  m_autoPlay = new QPushButton(QStringLiteral(" &Auto-Play this   Program"), this);
  m_quit = new QPushButton(QStringLiteral("&Quit"), this);
  buttons->addWidget(m_view);
  buttons->addWidget(m_autoPlay);
  buttons->addStretch(1);
  buttons->addWidget(m_quit);
  layout->addLayout(buttons);

  connect(&m_past, &PastPrograms::changed, this, &PastProgramsWindow::refresh);
  connect(&m_past, &PastPrograms::closeRequested, this, [this] {
    hide();
    Q_EMIT closed();
  });
  // clicked, not toggled, so refresh's setChecked does not flip the model again; the model
  // decides, and refresh sets the mark.
  connect(m_order, &QCheckBox::clicked, this, [this] { m_past.setShowingByDate(!m_past.showingByDate()); });
  connect(m_alpha, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { m_past.clickAlphabetical(m_alpha->row(item)); });
  // In the by-date list a double click views the log; in the alphabetical list one click already
  // shows it.
  connect(m_byDate, &QListWidget::itemDoubleClicked, this, &PastProgramsWindow::viewSelected);
  connect(m_view, &QPushButton::clicked, this, &PastProgramsWindow::viewSelected);
  connect(m_content, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { m_past.appendLine(m_content->row(item)); });
  connect(m_autoPlay, &QPushButton::clicked, this, [this] { m_past.autoPlay(); });
  connect(m_quit, &QPushButton::clicked, this, [this] { m_past.close(); });
  for (QListWidget* list : {m_alpha, m_byDate}) {
    connect(list, &QListWidget::itemEntered, this,
            [this, list](QListWidgetItem* item) { pointAt(list, list->row(item)); });
  }
}

void PastProgramsWindow::openAndShow() {
  m_past.open();
  refresh();
  show();
  raise();
  activateWindow();
}

void PastProgramsWindow::refresh() {
  setWindowTitle(m_past.caption());
  m_order->setText(m_past.checkCaption());
  m_order->setChecked(m_past.showingByDate());
  m_lists->setCurrentWidget(m_past.showingByDate() ? m_byDate : m_alpha);
  // Rebuilding only on a new listing keeps the lists' scroll place; the hover is reset because its
  // row belonged to the old items.
  if (m_listing != m_past.listing()) {
    m_listing = m_past.listing();
    fill(m_alpha, m_past.alphabetical());
    fill(m_byDate, m_past.byDate());
    m_hovered = nullptr;
    m_hoveredRow = -1;
  }
  {
    const QSignalBlocker quiet(m_alpha);
    // A selection of -1 clears the current row; blocked so that no list signal fires for it.
    m_alpha->setCurrentRow(m_past.alphabeticalSelection());
  }
  if (m_past.alphabeticalSelection() >= 0)
    m_alpha->scrollToItem(m_alpha->item(m_past.alphabeticalSelection()));
  // The content is refilled on every change, as the model may now show another log.
  fill(m_content, m_past.content());
}

void PastProgramsWindow::viewSelected() {
  QListWidget* list = m_past.showingByDate() ? m_byDate : m_alpha;
  const QListWidgetItem* item = list->currentItem();
  // The current item counts only if it is also selected; otherwise the empty name makes the model
  // report that nothing is selected.
  m_past.view(item && item->isSelected() ? item->text() : QString());
}

void PastProgramsWindow::pointAt(QListWidget* list, int row) {
  // A new line under the pointer, not every move over the same one.
  if (list == m_hovered && row == m_hoveredRow) return;
  m_hovered = list;
  m_hoveredRow = row;
  // A row of -1 (the pointer off the lines) is remembered but selects nothing.
  if (row < 0) return;
  // Hovering moves the current row, so "View Selected" takes the line last pointed at.
  list->setCurrentRow(row);
  // The model keeps each answer, so hovering back and forth rereads no file.
  m_programmer->setText(m_past.programmerOf(list->item(row)->text()));
}

void PastProgramsWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // As in the other windows, closing the open model brings closeRequested, which hides the window
  // and emits closed.
  if (m_past.isOpen()) m_past.close();
  else Q_EMIT closed();
}

}  // namespace kestra
