/*
 * Classifies queue texts as markers, CD tracks, deletion marks or filled rows. Only STOP ignores
 * trailing blanks; ANNOUNCEMENTS and TEASER must match exactly.
 */
#include "programming/QueueEntry.h"

namespace kestra::queue_text {

QString rightTrimmed(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
  return text.left(end);
}

bool isStop(const QString& text) { return rightTrimmed(text) == kStop; }
bool isShow(const QString& text) { return text.startsWith(kShowPrefix); }
bool isTeaser(const QString& text) { return text == kTeaser; }
bool isAnnouncements(const QString& text) { return text == kAnnouncements; }

bool isMarker(const QString& text) {
  // This compares against kStop exactly, so "STOP  " counts as a stop for isStop but not as a
  // marker.
  return text == kStop || isAnnouncements(text) || isTeaser(text) || isShow(text);
}

bool isCdTrack(const QString& text) { return text.startsWith(kCdPrefix); }

bool isDeletionMark(const QString& text) { return text.endsWith(QLatin1String("     .")); }

// An empty text or a single blank is not filled, while a blank followed by more characters is.
bool isFilled(const QString& text) { return text > QLatin1String(" "); }

}  // namespace kestra::queue_text
