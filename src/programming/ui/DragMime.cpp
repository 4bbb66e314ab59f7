/*
 * Turns a DragPayload into the program's own MIME data and back, and picks local file paths out of
 * drags from the file manager. encode() and decode() must write and read the same fields in the
 * same order and types.
 */
#include "programming/ui/DragMime.h"

#include <QDataStream>
#include <QDropEvent>
#include <QIODevice>
#include <QUrl>

namespace kestra::drag_mime {

QMimeData* encode(const DragPayload& p) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // Order: source, row, text, color, struck; decode() reads exactly this sequence.
  out << static_cast<qint32>(p.source) << static_cast<qint32>(p.row) << p.text
      << static_cast<qint32>(p.color) << p.struck;
  // A new object is returned; the caller takes it over.
  auto* mime = new QMimeData;
  mime->setData(kType, bytes);
  // Plain text too, so that other programs receiving the drop get the dance's text.
  mime->setText(p.text);
  return mime;
}

std::optional<DragPayload> decode(const QMimeData* mime) {
  if (!mime || !mime->hasFormat(kType)) return std::nullopt;
  QDataStream in(mime->data(kType));
  qint32 source = 0, row = 0, color = 0;
  DragPayload p;
  in >> source >> row >> p.text >> color >> p.struck;
  // Truncated or foreign bytes leave the stream in an error state and the drag is refused.
  if (in.status() != QDataStream::Ok) return std::nullopt;
  p.source = static_cast<DragPayload::Source>(source);
  p.row = row;
  p.color = color;
  return p;
}

void acceptAsCopy(QDropEvent* event) {
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

std::optional<DroppedPaths> droppedPaths(const QMimeData* mime) {
  // The program's own drags are refused even when they also carry URLs.
  if (!mime || !mime->hasUrls() || mime->hasFormat(kType)) return std::nullopt;
  DroppedPaths out;
  for (const QUrl& url : mime->urls()) {
    // Anything not local, or with an empty local path, is only counted in notLocal.
    if (url.isLocalFile() && !url.toLocalFile().isEmpty())
      out.paths << url.toLocalFile();
    else
      ++out.notLocal;
  }
  return out;
}

}  // namespace kestra::drag_mime
