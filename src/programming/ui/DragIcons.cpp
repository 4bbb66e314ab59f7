/*
 * Draws every drag picture in code and sets one as a drag's pointer, so that no picture file is
 * needed. pixmap() wraps any index into 0..kCount-1, paints onto a transparent kSize square with a
 * shared black 2-pixel pen and blue fill, and draws one shape per case, using helpers for notes,
 * stick figures and star polygons. apply() puts the result on a QDrag for both copy and move
 * drags.
 */
#include "programming/ui/DragIcons.h"

#include <QDrag>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace kestra::drag_icons {
namespace {

// Side of every picture in pixels; the coordinates in pixmap() are laid out for 32, so changing
// this means redrawing each shape.
constexpr int kSize = 32;

// Head is a 9x7 ellipse at y+16 and the stem stands at x+8.5 from y+19 up to y, so the stem top is
// (x+8.5, y); case 2's beam joins two of these tops: (11.5, 6) and (25.5, 4).
void note(QPainter& p, qreal x, qreal y) {
  p.drawEllipse(QRectF(x, y + 16, 9, 7));
  p.drawLine(QPointF(x + 8.5, y + 19), QPointF(x + 8.5, y));
}

// Every measure is multiplied by scale: head radius 3 centred at top+3, body to top+15, arms at
// top+9 reaching 5 either side, legs to top+22. At scale 1.1 and top 4 the feet land at 4 + 24.2 =
// 28.2, inside the 32-pixel square.
void person(QPainter& p, qreal cx, qreal top, qreal scale) {
  p.drawEllipse(QPointF(cx, top + 3 * scale), 3 * scale, 3 * scale);
  p.drawLine(QPointF(cx, top + 6 * scale), QPointF(cx, top + 15 * scale));
  p.drawLine(QPointF(cx - 5 * scale, top + 9 * scale), QPointF(cx + 5 * scale, top + 9 * scale));
  p.drawLine(QPointF(cx, top + 15 * scale), QPointF(cx - 4 * scale, top + 22 * scale));
  p.drawLine(QPointF(cx, top + 15 * scale), QPointF(cx + 4 * scale, top + 22 * scale));
}

// Makes 2*points vertices alternating between the outer and inner radius, stepping by pi/points
// and starting at -pi/2 so the first tip points straight up. For 5 points the step is 36 degrees:
// vertex 0 is at the top on radius outer, vertex 1 at -54 degrees on radius inner.
QPolygonF star(QPointF c, qreal outer, qreal inner, int points) {
  QPolygonF poly;
  for (int i = 0; i < 2 * points; ++i) {
    const qreal a = M_PI / points * i - M_PI / 2;
    const qreal r = i % 2 ? inner : outer;
    poly << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
  }
  return poly;
}

}  // namespace

QPixmap pixmap(int index) {
  // The double modulo also maps negatives: -1 gives (-1 + 14) % 14 = 13, the target; 15 gives 1.
  index = ((index % kCount) + kCount) % kCount;
  QPixmap pm(kSize, kSize);
  // Transparent, so that only the shape shows over whatever lies under the pointer.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(30, 90, 200));
  switch (index) {
    case 0:  // an arrow
      p.drawPolygon(QPolygonF({{4, 2}, {4, 26}, {10, 20}, {15, 30}, {19, 28}, {14, 18}, {22, 18}}));
      break;
    case 1:  // a note
      note(p, 10, 4);
      break;
    case 2:  // two notes under a beam
      note(p, 3, 6);
      note(p, 17, 4);
      p.drawLine(QPointF(11.5, 6), QPointF(25.5, 4));
      break;
    case 3:  // a dancer
      person(p, 16, 4, 1.1);
      break;
    case 4:  // two dancers hand in hand
      person(p, 9, 6, 0.9);
      person(p, 23, 6, 0.9);
      break;
    case 5:  // a ring of dancers
      // The ring is drawn unfilled, then the fill is restored for six small dancers placed every
      // 60 degrees on it.
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(16, 16), 11, 11);
      p.setBrush(QColor(30, 90, 200));
      for (int i = 0; i < 6; ++i) {
        const qreal a = M_PI / 3 * i;
        p.drawEllipse(QPointF(16 + 11 * std::cos(a), 16 + 11 * std::sin(a)), 3, 3);
      }
      break;
    // A five-pointed star, centred one pixel below the middle.
    case 6:
      p.setBrush(QColor(240, 190, 20));
      p.drawPolygon(star({16, 17}, 14, 6, 5));
      break;
    case 7: {  // a heart
      p.setBrush(QColor(210, 30, 40));
      QPainterPath heart;
      heart.moveTo(16, 28);
      heart.cubicTo(2, 18, 4, 4, 16, 11);
      heart.cubicTo(28, 4, 30, 18, 16, 28);
      p.drawPath(heart);
      break;
    }
    case 8:  // a plus
      p.drawPolygon(QPolygonF({{12, 3},
                               {20, 3},
                               {20, 12},
                               {29, 12},
                               {29, 20},
                               {20, 20},
                               {20, 29},
                               {12, 29},
                               {12, 20},
                               {3, 20},
                               {3, 12},
                               {12, 12}}));
      break;
    // A square.
    case 9:
      p.drawRect(QRectF(6, 6, 20, 20));
      break;
    // A triangle.
    case 10:
      p.setBrush(QColor(40, 160, 60));
      p.drawPolygon(QPolygonF({{16, 3}, {29, 28}, {3, 28}}));
      break;
    // A diamond.
    case 11:
      p.setBrush(QColor(160, 60, 180));
      p.drawPolygon(QPolygonF({{16, 2}, {29, 16}, {16, 30}, {3, 16}}));
      break;
    case 12:  // a drum
      p.setBrush(QColor(200, 120, 40));
      p.drawRect(QRectF(5, 11, 22, 14));
      p.drawEllipse(QRectF(5, 6, 22, 9));
      p.drawLine(QPointF(9, 4), QPointF(20, 10));
      break;
    // Reached by index 13 after wrapping.
    default:  // a target
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(16, 16), 12, 12);
      p.drawEllipse(QPointF(16, 16), 6, 6);
      p.drawLine(QPointF(16, 1), QPointF(16, 31));
      p.drawLine(QPointF(1, 16), QPointF(31, 16));
      break;
  }
  return pm;
}

// The same picture is set for copy and for move, so the pointer does not change when the drag
// switches between them.
void apply(QDrag& drag, int index) {
  const QPixmap picture = pixmap(index);
  drag.setDragCursor(picture, Qt::CopyAction);
  drag.setDragCursor(picture, Qt::MoveAction);
}

}  // namespace kestra::drag_icons
