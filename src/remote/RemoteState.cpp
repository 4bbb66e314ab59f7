/*
 * Turns the display content and the session's player state into the JSON messages the phone pages
 * read. state() builds the full "state" object. tick() copies just the moving fields and the
 * status out of such an object, and withoutTick() strips them so that two states can be compared
 * for a change that needs a full resend. playerState() reads the sequencer, the settings and the
 * playback controls as they are at the moment of the call.
 */
#include "remote/RemoteState.h"

#include <QJsonArray>

#include "app/Session.h"
#include "playback/MediaControls.h"
#include "playback/PlaybackControls.h"
#include "playback/Sequencer.h"

namespace kestra::remote_state {

// Each byte is taken out of the 0xBBGGRR value and written as two zero-padded hex digits, then the
// whole is upper-cased. For example, 0x0080FF gives r=0xFF, g=0x80 and b=0x00, so "#FF8000". Bits
// above the low 24 are ignored.
QString cssColor(int bgr) {
  const int r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
  return QStringLiteral("#%1%2%3")
      .arg(r, 2, 16, QLatin1Char('0'))
      .arg(g, 2, 16, QLatin1Char('0'))
      .arg(b, 2, 16, QLatin1Char('0'))
      .toUpper();
}

namespace {

// Any text other than the two marker texts gives an empty string, so every up-next row still
// carries a "marker" field.
QString markerOf(const QString& text) {
  if (text == display_content::kTeachingMarker) return QStringLiteral("teaching");
  if (text == display_content::kPrepareMarker) return QStringLiteral("prepare");
  return {};
}

template <std::size_t N>
QJsonArray rows(const std::array<DisplayContent::Row, N>& rows, bool upNext) {
  // Trailing empty rows are left out; an empty row between two full ones
  // keeps its place.
  std::size_t used = N;
  while (used > 0 && rows[used - 1].text.trimmed().isEmpty()) --used;
  QJsonArray out;
  for (std::size_t i = 0; i < used; ++i) {
    const DisplayContent::Row& row = rows[i];
    QJsonObject o{{QStringLiteral("text"), row.text},
                  {QStringLiteral("color"), cssColor(row.color)},
                  {QStringLiteral("column"), row.column}};
    // Only up-next rows carry marker and overlay; previous rows go out with text, color and column
    // alone.
    if (upNext) {
      o.insert(QStringLiteral("marker"), markerOf(row.text));
      o.insert(QStringLiteral("overlay"), row.overlay);
    }
    out.append(o);
  }
  return out;
}

}  // namespace

QJsonObject state(const DisplayContent& c, const PlayerState& p) {
  QJsonArray key;
  // The key goes out empty when either the settings or the content hide the legend, matching the
  // showLegend flag sent beside it.
  if (p.showLegend && !c.keyHidden)
    for (const DisplayContent::KeyBox& box : c.key)
      key.append(QJsonObject{{QStringLiteral("caption"), box.caption},
                             {QStringLiteral("color"), cssColor(box.color)},
                             {QStringLiteral("darkText"), box.blackText}});
  // While a message is shown, heading and fromHeading are blanked so that the pages show the
  // message alone. Progress is clamped to 0..1 even if the controls report a value past either
  // end.
  return QJsonObject{
      {QStringLiteral("type"), QStringLiteral("state")},
      {QStringLiteral("title"), c.title},
      {QStringLiteral("heading"), p.message ? QString() : c.heading},
      {QStringLiteral("bigText"), c.bigText},
      {QStringLiteral("message"), p.message},
      {QStringLiteral("fromHeading"), p.message ? QString() : c.fromHeading.trimmed()},
      {QStringLiteral("fromText"), c.fromText},
      {QStringLiteral("duration"), c.duration},
      {QStringLiteral("clock"), p.showClock ? p.clock : QString()},
      {QStringLiteral("showClock"), p.showClock},
      {QStringLiteral("showLegend"), p.showLegend && !c.keyHidden},
      {QStringLiteral("progress"), std::clamp(p.progress, 0.0, 1.0)},
      {QStringLiteral("previous"), rows(c.previous, false)},
      {QStringLiteral("upNext"), rows(c.upNext, true)},
      {QStringLiteral("key"), key},
      {QStringLiteral("status"), p.status},
      {QStringLiteral("tempo"), p.tempo},
      {QStringLiteral("elapsed"), p.elapsed},
      {QStringLiteral("total"), p.total},
  };
}

// The four tick fields plus status are copied, so a tick holds five fields besides its type.
QJsonObject tick(const QJsonObject& state) {
  QJsonObject t{{QStringLiteral("type"), QStringLiteral("tick")}};
  for (const QString& field : kTickFields) t.insert(field, state.value(field));
  t.insert(QStringLiteral("status"), state.value(QStringLiteral("status")));
  return t;
}

// Only the four tick fields are removed and status stays, so a change of status still differs here
// and sends the whole state.
QJsonObject withoutTick(const QJsonObject& state) {
  QJsonObject s = state;
  for (const QString& field : kTickFields) s.remove(field);
  return s;
}

PlayerState playerState(Session& session) {
  const Sequencer& seq = session.sequencer();
  const Settings& s = session.settings();
  const PlaybackControls& controls = session.playbackControls();
  PlayerState p;
  // A message counts only when its text has some non-blank character.
  p.message = !seq.showMessageText().trimmed().isEmpty();
  p.showClock = !s.hideClock;
  p.showLegend = !s.hideLegend;
  // The AM/PM part is lower-cased and appended, so "7:45" with "PM" gives "7:45pm". An empty clock
  // leaves p.clock empty.
  if (!seq.view().clock.isEmpty()) p.clock = seq.view().clock + seq.view().clockAmPm.toLower();
  // The raw slider position is divided by the full mark to give a fraction.
  p.progress = controls.progressPosition() / double(PlaybackControls::kProgressFull);
  p.status = MediaControls::playbackStatusOf(session);
  p.tempo = PlaybackControls::tempoPercentText(controls.tempoSlider());
  p.elapsed = seq.view().elapsed;
  p.total = seq.view().total;
  return p;
}

}  // namespace kestra::remote_state
