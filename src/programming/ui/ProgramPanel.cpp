/*
 * Builds the Program column, with a heading, a rows widget sized to ProgramQueue::kRows and a
 * hidden trash can. It binds the rows' callbacks to the session's ProgramQueue and drop handling.
 * The rows pull each entry through rowAt when they paint and repaint on the queue's changed
 * signal. Clicks, drops and the heading's press go to the queue or the session; the tooltip gives
 * the clock time at which a row's dance will end.
 */
#include "programming/ui/ProgramPanel.h"

#include <QLocale>
#include <QTime>
#include <QVBoxLayout>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "playback/DancePlayer.h"
#include "programming/ui/PanelHeading.h"
#include "programming/ui/QueueRowsWidget.h"

namespace kestra {

ProgramPanel::ProgramPanel(Session& session, std::function<bool()> takeShiftFlag, QWidget* parent)
    : QWidget(parent), m_session(session) {
  setObjectName(QStringLiteral("ProgramPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_heading = new PanelHeading(QStringLiteral("Program"), QStringLiteral("Clr Prog"), this);
  m_rows = new QueueRowsWidget(DragPayload::Source::Program, ProgramQueue::kRows, this);
  m_rows->setObjectName(QStringLiteral("programRows"));
  m_trash = new TrashCan(this);
  // Stays hidden until the first click on a row shows it.
  m_trash->hide();
  layout->addWidget(m_heading);
  layout->addWidget(m_rows, 1);
  layout->addWidget(m_trash, 0, Qt::AlignLeft);

  ProgramQueue& queue = session.queue();
  // Captures the queue by reference, so the Session must outlive these rows. The struck flag comes
  // from rowStruck, not from row().
  m_rows->rowAt = [&queue](int r) {
    QueueEntry e = queue.row(r);
    e.struck = queue.rowStruck(r);
    return e;
  };
  // The shift flag is taken at each click, so one Shift press widens only the next click.
  m_rows->onClick = [this, &queue, takeShiftFlag](int r) {
    queue.clickRow(r, takeShiftFlag());
    m_trash->show();
    m_heading->showNormal();
  };
  // The lower-half flag is not used here.
  m_rows->onDrop = [&session](int r, const DragPayload& p, bool) { session.drops().dropOnProgram(r, p); };
  m_rows->tooltipFor = [this](int r) { return endTooltip(r); };
  // A drop on the heading inserts at row 0.
  m_heading->onDrop = [&session](const DragPayload& p) { session.drops().dropOnProgram(0, p); };
  m_heading->onPress = [&session, &queue] {
    if (session.dialogs().askYesNo(QStringLiteral("Are you sure you want to clear the program list?")))
      queue.clear();
  };
  m_trash->onDrop = [&session](const DragPayload& p) { session.drops().dropOnTrash(p); };
  connect(&queue, &ProgramQueue::changed, m_rows, qOverload<>(&QWidget::update));
}

QString ProgramPanel::endTooltip(int row) const {
  // An empty row gets an empty string, which the rows widget turns into a hidden tooltip.
  if (m_session.queue().row(row).isEmpty()) return {};
  const Settings& s = m_session.settings();
  const double pause =
      s.pauseBetweenDances[static_cast<std::size_t>(database_id::index(m_session.currentDatabase()))]
          .toDouble();
  const long long a =
      m_session.queue().accumulatedSeconds(row, pause, s.teaserPlaySeconds, s.teaserHoldoffSeconds);
  double left = static_cast<double>(a);
  // With no player, or a duration of zero, only the queued time counts. Example: 300 s queued, a
  // 180 s dance at position 60 s, gives left = 420, so at 20:00:00 the tooltip reads 20:07.
  if (const DancePlayer* player = m_session.player(); player && player->dance_duration() > 0)
    left += player->dance_duration() - player->dance_position();
  const QTime at = QTime::currentTime().addSecs(static_cast<int>(left));
  return QStringLiteral(" Dance ends at: ") + QLocale().toString(at, QLocale::ShortFormat) +
         QLatin1Char(' ');
}

}  // namespace kestra
