#pragma once

#include <QJsonObject>
#include <QString>

#include "display/DisplayContent.h"

namespace kestra {

class Session;

// What the phone pages receive: the Dance Hall Display's contents and the
// player's state, as JSON. Every text goes out as a JSON string; the pages
// put it into text nodes only.
namespace remote_state {

// What the display content does not hold.
struct PlayerState {
  bool message = false;     // the big text is a message, not a dance
  QString clock;            // as the display shows it; empty when hidden
  bool showClock = true;
  bool showLegend = true;
  double progress = 0;      // 0..1
  QString status;           // "Playing", "Paused" or "Stopped"
  QString tempo;            // the tempo change in percent, as the main window shows it
  QString elapsed, total;
};

// The fields that move while a dance plays: they go out as a "tick" (with
// the status), at most every 100 ms. A change of anything else, the status
// included, sends the whole state at once.
inline const QStringList kTickFields = {QStringLiteral("progress"), QStringLiteral("clock"),
                                        QStringLiteral("elapsed"), QStringLiteral("total")};

// 0xBBGGRR as the settings keep it, to "#RRGGBB".
QString cssColor(int bgr);

QJsonObject state(const DisplayContent& content, const PlayerState& player);
// The tick fields of a state, as a "tick" message.
QJsonObject tick(const QJsonObject& state);
// The state without its tick fields: what decides whether a full state
// goes out again.
QJsonObject withoutTick(const QJsonObject& state);

// The session's player state now.
PlayerState playerState(Session& session);

}  // namespace remote_state
}  // namespace kestra
