#pragma once

#include <array>
#include <vector>

#include <QString>

namespace kestra {

class Session;

// What the Dance Hall Display shows, worked out from the main window's
// state: the centre band's texts, the Previously and Up Next rows, the
// colour key and the picture. Colours are 0xBBGGRR as everywhere.
struct DisplayContent {
  static constexpr int kPreviousRows = 5;
  static constexpr int kUpNextRows = 6;
  static constexpr int kCyan = 0xFFFF00;
  static constexpr int kWhite = 0xFFFFFF;

  struct Row {
    QString text;
    int color = kWhite;
    QString column;           // Up Next: country or complexity; Previously: country
    bool overlay = false;     // Up Next: a marker or message row spans the column
    bool operator==(const Row&) const = default;
  };
  struct KeyBox {
    QString caption;
    int color = 0;
    bool blackText = true;
    bool operator==(const KeyBox&) const = default;
  };

  QString title;
  QString heading;      // "Now Playing:" or "Queuing up:"
  QString fromHeading;  // two blanks and "From:" or "By:"
  QString bigText;
  QString fromText;
  QString duration;     // "m:ss", or empty
  std::array<Row, kUpNextRows> upNext;
  std::array<Row, kPreviousRows> previous;
  std::vector<KeyBox> key;
  bool keyHidden = false;  // lists coloured by difficulty
  QString picture;  // a file path, or empty

  bool operator==(const DisplayContent&) const = default;
};

namespace display_content {

inline const QString kTitle = QStringLiteral("Kestra Player - Dance Hall Display");
inline const QString kTeachingMarker = QStringLiteral("v--- Teaching ---v");
inline const QString kPrepareMarker = QStringLiteral("v--- Prepare for ---v");

// The display's contents now; `previous` supplies what stays as it was
// (the big box and duration while a teaser, nothing or a message plays).
DisplayContent build(Session& session, const DisplayContent& previous);

// The picture for a "From" text: the pictures folder's "default.jpg", then
// text.jpg, text.gif, lower-case text.jpg, .gif; the last one that exists.
QString pictureFor(const QString& picturesDir, const QString& fromText);

// The Previously rows from the Played Earlier texts (oldest first).
std::vector<QString> previousTexts(const QStringList& playedEarlier, const QString& nowPlaying);

}  // namespace display_content

}  // namespace kestra
