/*
 * Widgets over one shared Favorites model. The drawn penguin takes drops and presses, the bubble
 * shows the text the model supplies, and the remove frame lists names with buttons wired to the
 * model's slots. Each widget passes its input to Favorites and repaints or refreshes on the
 * model's changed signal, so the state lives in the model. Drops are accepted only when
 * drag_mime::decode yields a payload. acceptFavoriteDrops gives any widget the same drop handling
 * through an event filter.
 */
#include "selector/ui/FavoritesWidgets.h"

#include <QDragEnterEvent>
#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "programming/ui/DragMime.h"
#include "selector/Favorites.h"

namespace kestra {
namespace {

// Drops of the program's rows on a widget that is not made for them.
class FavoriteDrops : public QObject {
 public:
  // Parented to the target, the filter is deleted along with it. Without setAcceptDrops the target
  // would receive no drag events at all.
  FavoriteDrops(QWidget* target, Favorites& favorites) : QObject(target), m_favorites(favorites) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::DragEnter) {
      auto* e = static_cast<QDragEnterEvent*>(event);
      // Returning false for a drag that cannot be decoded leaves the event to the target's own
      // handling.
      if (!drag_mime::decode(e->mimeData())) return false;
      e->acceptProposedAction();
      // Returning true consumes the event, so the target's own dragEnterEvent does not run.
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* e = static_cast<QDropEvent*>(event);
      const auto payload = drag_mime::decode(e->mimeData());
      // The drop is decoded again because nothing from DragEnter is kept.
      if (!payload) return false;
      e->acceptProposedAction();
      m_favorites.addDropped(*payload);
      return true;
    }
    return false;
  }

 private:
  Favorites& m_favorites;
};

}  // namespace

// The caller keeps no pointer to the filter; its QObject parent, the target, owns it.
void acceptFavoriteDrops(QWidget* target, Favorites& favorites) { new FavoriteDrops(target, favorites); }

FavoritesPenguin::FavoritesPenguin(Favorites& favorites, QWidget* parent)
    : QWidget(parent), m_favorites(favorites) {
  setObjectName(QStringLiteral("penguin"));
  setAcceptDrops(true);
  // The size is fixed at sizeHint, 52x64.
  setFixedSize(sizeHint());
  setToolTip(QStringLiteral(" Drop a dance here: a favorite.  Left click: favorites on or off.  "
                            "Right click: remove favorites "));
  // qOverload picks the argument-less update() from its overloads.
  connect(&favorites, &Favorites::changed, this, qOverload<>(&QWidget::update));
}

void FavoritesPenguin::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // For a 52x64 widget, r starts at (4,3) and is 44x58 with its center x at 26; the body ellipse
  // is then at (8,17), 36x42, and the head spans x 16 to 36.
  const QRectF r = rect().adjusted(4, 3, -4, -3);
  // A king penguin: black back, white front, the orange patches.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(25, 25, 35));
  p.drawEllipse(QRectF(r.left() + 4, r.top() + 14, r.width() - 8, r.height() - 16));
  p.drawEllipse(QRectF(r.center().x() - 10, r.top(), 20, 20));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(r.center().x() - 10, r.top() + 22, 20, r.height() - 26));
  p.setBrush(QColor(250, 160, 30));
  p.drawEllipse(QRectF(r.center().x() - 9, r.top() + 16, 18, 8));
  QPainterPath beak;
  beak.moveTo(r.center().x() + 6, r.top() + 8);
  beak.lineTo(r.center().x() + 16, r.top() + 12);
  beak.lineTo(r.center().x() + 6, r.top() + 12);
  p.drawPath(beak);
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(r.center().x() + 1, r.top() + 5, 4, 4));
  // The border is drawn last, over the bird, whenever the model reports it.
  if (m_favorites.borderShown()) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(220, 0, 0), 3));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
  }
}

void FavoritesPenguin::mousePressEvent(QMouseEvent* event) {
  // Any button other than the left one passes false to the model.
  m_favorites.penguinPressed(event->button() == Qt::LeftButton);
}

void FavoritesPenguin::dragEnterEvent(QDragEnterEvent* event) {
  // A drag that cannot be decoded is left unaccepted, so no drop or border follows.
  if (!drag_mime::decode(event->mimeData())) return;
  event->acceptProposedAction();
  // The model holds the drag-over state that lights the border; dragLeaveEvent clears it.
  m_favorites.setDragOver(true);
}

void FavoritesPenguin::dragLeaveEvent(QDragLeaveEvent*) { m_favorites.setDragOver(false); }

void FavoritesPenguin::dropEvent(QDropEvent* event) {
  const auto payload = drag_mime::decode(event->mimeData());
  if (!payload) return;
  event->acceptProposedAction();
  m_favorites.addDropped(*payload);
}

FavoritesBubble::FavoritesBubble(Favorites& favorites, QWidget* parent)
    : QLabel(parent), m_favorites(favorites) {
  setObjectName(QStringLiteral("penguinBubble"));
  // Plain text, so markup in the model's text is shown as it stands.
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setMargin(6);
  // Mouse tracking delivers move events without a button held, so hovering reaches the model.
  setMouseTracking(true);
  setStyleSheet(QStringLiteral("background: rgb(255,255,225); color: black; border: 1px solid "
                               "rgb(90,90,90); border-radius: 9px;"));
  connect(&favorites, &Favorites::changed, this, &FavoritesBubble::refresh);
  refresh();
}

void FavoritesBubble::refresh() {
  setText(m_favorites.bubbleText());
  // adjustSize after the width change recomputes the height for the wrapped text.
  setFixedWidth(m_favorites.bubbleWide() ? 300 : 190);
  adjustSize();
  setVisible(m_favorites.bubbleShown());
  raise();
}

void FavoritesBubble::mouseMoveEvent(QMouseEvent* event) {
  // Both moves and entries report the pointer to the model.
  m_favorites.pointerOverBubble();
  QLabel::mouseMoveEvent(event);
}

void FavoritesBubble::enterEvent(QEnterEvent* event) {
  m_favorites.pointerOverBubble();
  QLabel::enterEvent(event);
}

RemoveFavoritesFrame::RemoveFavoritesFrame(Favorites& favorites, QWidget* parent)
    : QFrame(parent), m_favorites(favorites) {
  setObjectName(QStringLiteral("RemoveFavorites"));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  // The frame itself becomes a drop target through the shared filter.
  acceptFavoriteDrops(this, favorites);
  auto* layout = new QVBoxLayout(this);
  m_caption = new QLabel(this);
  m_caption->setTextFormat(Qt::PlainText);
  m_list = new QListWidget(this);
  m_remove = new QPushButton(QStringLiteral("Remove Selected"), this);
  m_save = new QPushButton(QStringLiteral("Save"), this);
  m_exit = new QPushButton(QStringLiteral("Exit; No Save"), this);
  layout->addWidget(m_caption);
  layout->addWidget(m_list, 1);
  for (QPushButton* b : {m_remove, m_save, m_exit}) layout->addWidget(b);
  connect(m_remove, &QPushButton::clicked, this,
          [this] { m_favorites.removeSelected(m_list->currentRow()); });
  connect(m_save, &QPushButton::clicked, &favorites, &Favorites::saveRemoveList);
  connect(m_exit, &QPushButton::clicked, &favorites, &Favorites::closeRemoveFrame);
  connect(&favorites, &Favorites::changed, this, &RemoveFavoritesFrame::refresh);
  resize(260, 380);
  refresh();
}

void RemoveFavoritesFrame::refresh() {
  m_caption->setText(m_favorites.removeCaption());
  const QStringList names = m_favorites.removeList();
  // The list is rebuilt only when the names differ, so the selection survives refreshes from
  // unrelated changes.
  bool same = m_list->count() == names.size();
  for (int i = 0; same && i < names.size(); ++i) same = m_list->item(i)->text() == names[i];
  if (!same) {
    const int row = m_list->currentRow();
    m_list->clear();
    m_list->addItems(names);
    // The old row is clamped to the new list. For example, row 3 with three names left becomes 2,
    // and an empty list gives -1, which means no current row.
    m_list->setCurrentRow(std::min(row, static_cast<int>(names.size()) - 1));
  }
  // The model decides visibility; the frame is raised only when it is shown.
  setVisible(m_favorites.removeFrameOpen());
  if (isVisible()) raise();
}

}  // namespace kestra
