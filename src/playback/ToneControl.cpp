/*
 * Moves tone values between the four tone sliders held by PlaybackControls and preset files in the
 * data directory, each "<name>.pst" holding one number per line. refreshButtons() fills six button
 * captions from the sorted preset names and pads with empty strings. pressButton() puts a preset's
 * name in the name box and its values on the sliders. savePreset() writes the sliders out and
 * refreshes. deletePreset() removes a file, refreshes and clears the name box. applyFirstPreset()
 * needs the captions filled, so it refreshes before pressing button 0.
 */
#include "playback/ToneControl.h"

#include <algorithm>

#include <QDir>
#include <QFile>

#include "core/Dialogs.h"
#include "core/TextFile.h"
#include "core/WriteFailures.h"
#include "playback/PlaybackControls.h"
#include "programming/NoticeBoard.h"

namespace kestra {

ToneControl::ToneControl(QString dataDir, PlaybackControls& controls, Dialogs& dialogs,
                         QObject* parent)
    : QObject(parent), m_dir(std::move(dataDir)), m_controls(controls), m_dialogs(dialogs) {}

QString ToneControl::presetPath(const QString& name) const {
  return QDir(m_dir).filePath(name + QStringLiteral(".pst"));
}

QStringList ToneControl::presetNames() const {
  QStringList names;
  for (const QString& file : QDir(m_dir).entryList({QStringLiteral("*.pst")}, QDir::Files))
    names << file.left(file.size() - 4);
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const bool ta = a.startsWith(QLatin1Char('~')), tb = b.startsWith(QLatin1Char('~'));
    // Any "~" name sorts before every other; within each group, names compare ignoring case.
    if (ta != tb) return ta;
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  return names;
}

void ToneControl::refreshButtons() {
  // Presets beyond the sixth get no button; with fewer, empty captions remain, and pressButton
  // ignores them.
  m_buttons = presetNames().mid(0, kButtons);
  while (m_buttons.size() < kButtons) m_buttons << QString();
  Q_EMIT buttonsChanged();
}

std::array<int, 4> ToneControl::sliders() const {
  return {m_controls.toneSlider(0), m_controls.toneSlider(1), m_controls.toneSlider(2),
          m_controls.toneSlider(3)};
}

void ToneControl::setSliders(const std::array<int, 4>& values) {
  for (int band = 0; band < 4; ++band)
    m_controls.setToneSlider(band, values[static_cast<std::size_t>(band)]);
}

void ToneControl::setNameBox(const QString& name) {
  // A longer name is cut: a 15-character name keeps its first 12.
  m_name = name.left(kMaxNameLength);
  Q_EMIT nameBoxChanged(m_name);
}

std::array<int, 4> ToneControl::readPreset(const QString& name,
                                           const std::array<int, 4>& current) const {
  std::array<int, 4> values = current;
  const auto lines = textfile::readLines(presetPath(name));
  if (!lines) return values;
  // A file shorter than four lines leaves the remaining bands at their current values; extra lines
  // are ignored.
  for (int i = 0; i < 4 && i < lines->size(); ++i) {
    bool ok = false;
    const int v = lines->at(i).trimmed().toInt(&ok);
    // Out-of-range numbers are clamped, so 25 becomes 20 and -3 becomes 0; a line that isn't a
    // number keeps the current value.
    if (ok) values[static_cast<std::size_t>(i)] = std::clamp(v, 0, 20);
  }
  return values;
}

void ToneControl::pressButton(int index) {
  if (index < 0 || index >= m_buttons.size() || m_buttons[index].isEmpty()) return;
  setNameBox(m_buttons[index]);
  setSliders(readPreset(m_buttons[index], sliders()));
}

bool ToneControl::isValidName(const QString& name) {
  return std::all_of(name.begin(), name.end(), [](QChar c) {
    // Only ASCII letters, digits, space and "~" pass. An empty name passes here, but savePreset
    // rejects it before this check.
    return c == QLatin1Char('~') || c == QLatin1Char(' ') ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
  });
}

void ToneControl::savePreset(const QString& name) {
  if (name.isEmpty()) {
    m_dialogs.inform(QStringLiteral("You must specify a preset name"));
    return;
  }
  if (!isValidName(name)) {
    m_dialogs.inform(QStringLiteral("Invalid preset name"));
    return;
  }
  const std::array<int, 4> v = sliders();
  if (!textfile::writeLines(presetPath(name), {QString::number(v[0]), QString::number(v[1]),
                                               QString::number(v[2]), QString::number(v[3])}))
    m_dialogs.inform(WriteFailures::cannotWriteMessage(name + QStringLiteral(".pst")));
  refreshButtons();
}

void ToneControl::deletePreset(const QString& name) {
  // The removal's result is ignored; the buttons are rebuilt from whatever is on disk.
  if (!name.isEmpty()) QFile::remove(presetPath(name));
  refreshButtons();
  setNameBox(QString());
}

void ToneControl::reset() { setSliders(PlaybackControls::kToneDefaults); }

void ToneControl::applyFirstPreset() {
  refreshButtons();
  pressButton(0);
}

void ToneControl::showReverbNotice(NoticeBoard& notices) {
  if (m_reverbNoticeDone) return;
  m_reverbNoticeDone = true;
  // The flag is set before this check, so the notice is considered once per run; a band-3 value of
  // 20 or more at that moment means it is never shown.
  if (m_controls.toneSlider(3) >= 20) return;
  notices.showNotice(QStringLiteral("FYI only:  Reverb is on.") + QStringLiteral("\n\n") +
                     QStringLiteral("- If you don't want that, bring up Tone Control") +
                     QStringLiteral("\n") +
                     QStringLiteral(" (Main menu/Utilities) and alter *first* tone preset"));
}

}  // namespace kestra
