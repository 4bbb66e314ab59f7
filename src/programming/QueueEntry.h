#pragma once

#include <QString>

namespace kestra {

// One row of the Program queue, the Holder or a playlist: a dance's name or
// a marker, drawn in a colour (red + 256 green + 65536 blue).
struct QueueEntry {
  QString text;
  int color = 0;
  bool bold = false;    // selected
  bool struck = false;  // drawn struck through (Holder slots keep it)

  bool isEmpty() const { return text.isEmpty(); }
  bool operator==(const QueueEntry&) const = default;
};

namespace queue_text {

inline const QString kStop = QStringLiteral("STOP");
inline const QString kAnnouncements = QStringLiteral("ANNOUNCEMENTS");
inline const QString kTeaser = QStringLiteral("TEASER");
inline const QString kShowPrefix = QStringLiteral("SHOW:");
inline const QString kCdPrefix = QStringLiteral("cd track");
// What a scroll marker row of the Holder shows instead of an entry.
inline const QString kScrollMarker = QStringLiteral("    * * * * * * *");

QString rightTrimmed(const QString& text);
bool isStop(const QString& text);       // "STOP", trailing blanks ignored
bool isShow(const QString& text);       // starts with "SHOW:"
bool isTeaser(const QString& text);
bool isAnnouncements(const QString& text);
// "STOP", "ANNOUNCEMENTS", "TEASER" or a "SHOW:" message.
bool isMarker(const QString& text);
bool isCdTrack(const QString& text);
// A text ending in five blanks and a full stop: a deletion mark.
bool isDeletionMark(const QString& text);
// Compares greater than a single blank: what the state files keep.
bool isFilled(const QString& text);

}  // namespace queue_text
}  // namespace kestra
