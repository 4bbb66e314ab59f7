/*
 * A tool window for picking accented letters. It holds a grid of characters from accent_grid, a
 * text line, and buttons that paste the clipboard into the line or copy the line out. Clicking a
 * cell puts its character on the clipboard, and a left-button click also inserts it into the line.
 * The window emits dismissed both when it closes and when it loses activation.
 */
#include "maintenance/ui/AccentedKeyboard.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "core/Dialogs.h"
#include "maintenance/AccentGrid.h"

namespace kestra {
namespace {

// The grid: 9 rows of 8 cells in black lines on white.
class GridWidget : public QWidget {
 public:
  // The callback receives the character and whether the left button was used.
  explicit GridWidget(std::function<void(QChar, bool)> chosen, QWidget* parent)
      : QWidget(parent), m_chosen(std::move(chosen)) {
    setObjectName(QStringLiteral("accentGrid"));
    setMinimumSize(240, 225);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    // One pixel less than the widget, so the last line at width-1 and height-1 is drawn inside it.
    const QSizeF size(width() - 1, height() - 1);
    // Running from 0 to kRows inclusive draws kRows+1 lines, both borders included.
    for (int r = 0; r <= accent_grid::kRows; ++r) {
      const double y = r * size.height() / accent_grid::kRows;
      p.drawLine(QPointF(0, y), QPointF(size.width(), y));
    }
    for (int c = 0; c <= accent_grid::kColumns; ++c) {
      const double x = c * size.width() / accent_grid::kColumns;
      p.drawLine(QPointF(x, 0), QPointF(x, size.height()));
    }
    const QFontMetricsF fm(font());
    for (int r = 0; r < accent_grid::kRows; ++r)
      for (int c = 0; c < accent_grid::kColumns; ++c) {
        const QChar ch = accent_grid::at(r, c);
        if (ch.isNull()) continue;
        const QPointF at = accent_grid::drawPosition(r, c, size);
        // drawPosition gives the top edge; adding the ascent turns it into the baseline that
        // drawText expects.
        p.drawText(QPointF(at.x(), at.y() + fm.ascent()), QString(ch));
      }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Uses the same reduced size as painting, so clicks map to the drawn cells. Releases outside a
    // cell or on an empty cell do nothing.
    const auto cell = accent_grid::cellAt(e->position(), QSizeF(width() - 1, height() - 1));
    if (!cell) return;
    const QChar ch = accent_grid::at(cell->row, cell->column);
    if (!ch.isNull()) m_chosen(ch, e->button() == Qt::LeftButton);
  }

 private:
  std::function<void(QChar, bool)> m_chosen;
};

}  // namespace

// Qt::Tool makes this a separate tool window rather than a child widget.
AccentedKeyboard::AccentedKeyboard(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_dialogs(dialogs) {
  setObjectName(QStringLiteral("AccentedCharacters"));
  setWindowTitle(QStringLiteral("Accented Characters"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Text:"), this));
  m_text = new QLineEdit(this);
  m_text->setObjectName(QStringLiteral("accentText"));
  QFont big = m_text->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  m_text->setFont(big);
  layout->addWidget(m_text);
  auto* help = new QPushButton(QStringLiteral("&Help - ?"), this);
  layout->addWidget(help);
  layout->addWidget(new QLabel(QStringLiteral("Available Accented Characters:"), this));
  // Stretch factor 1 gives the grid any extra height.
  m_grid = new GridWidget([this](QChar c, bool intoText) { copyCharacter(c, intoText); }, this);
  QFont gridFont = m_grid->font();
  gridFont.setPointSizeF(gridFont.pointSizeF() * 1.3);
  m_grid->setFont(gridFont);
  layout->addWidget(m_grid, 1);
  layout->addWidget(new QLabel(QString::fromUtf8("\u010C  is not available."), this));
  auto* paste = new QPushButton(QStringLiteral("&Paste to Text"), this);
  auto* copy = new QPushButton(QStringLiteral("&Copy Text"), this);
  layout->addWidget(paste);
  layout->addWidget(copy);

  connect(help, &QPushButton::clicked, this,
          [this] { m_dialogs.inform(accent_grid::helpText(), accent_grid::helpTitle()); });
  connect(copy, &QPushButton::clicked, this, [this] {
    QClipboard* clip = QGuiApplication::clipboard();
    clip->clear();
    // Waits after clearing for the same reason as in copyCharacter().
    QThread::msleep(100);
    clip->setText(m_text->text());
  });
  connect(paste, &QPushButton::clicked, this, [this] {
    // QLineEdit::insert replaces any selected text; the cursor then goes to the end.
    m_text->insert(QGuiApplication::clipboard()->text());
    m_text->end(false);
    m_text->setFocus();
  });
}

// Any click copies the character to the clipboard; only a left click also inserts it into the text
// line.
void AccentedKeyboard::copyCharacter(QChar c, bool intoText) {
  QClipboard* clip = QGuiApplication::clipboard();
  clip->clear();
  // Some clipboard viewers missed a new text set at once after clearing.
  QThread::msleep(100);
  clip->setText(QString(c));
  if (intoText) m_text->insert(QString(c));
}

void AccentedKeyboard::showAtItsPlace() {
  showNormal();
  // Fixed screen pixels: the integer divisions give (23, 133).
  move(350 / 15, 2000 / 15);
  raise();
  activateWindow();
  m_text->setFocus();
}

void AccentedKeyboard::changeEvent(QEvent* event) {
  // Losing activation and closing both emit dismissed, so the owner may hear it more than once.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) Q_EMIT dismissed();
  QWidget::changeEvent(event);
}

void AccentedKeyboard::closeEvent(QCloseEvent* event) {
  Q_EMIT dismissed();
  QWidget::closeEvent(event);
}

}  // namespace kestra
