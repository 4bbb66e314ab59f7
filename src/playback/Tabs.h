#pragma once

#include <array>

#include <QObject>
#include <QString>

#include "playback/TabFile.h"

namespace kestra {

class Session;

// The tabs of the dance started last: up to eight boxes along the progress
// bar, each at its tab's place with its name as tooltip. F9 inserts a tab
// at the playing position (named by the search box), F12 jumps to the next
// one, Shift+F12 to the first, a click to that one; Shift + right click
// deletes one. The file is named by the dance's display name.
class Tabs : public QObject {
  Q_OBJECT
 public:
  // Steps of the bar a box can stand at: 65 of 60 twips along 3900.
  static constexpr int kSteps = 65;

  struct Box {
    bool shown = false;
    double seconds = 0;
    QString name;
    int step = 0;  // 0..kSteps-1 along the bar
  };

  explicit Tabs(Session& session, QObject* parent = nullptr);

  // After a dance started (index into the table; -1, a CD track, has none).
  void loadTabs(int index);
  // The same dance's tabs read again (after the Tab Editor saved them).
  void reload();
  // F9: a tab at the playing position.
  void insertTab();
  void jumpToTab(int box);
  void nextTab();
  void firstTab();
  // Shift + right click on a box.
  void deleteTab(int box);

  const std::array<Box, tab_file::kMaxTabs>& boxes() const { return m_boxes; }
  int shownCount() const;
  // The dance whose tabs are shown ("" when none).
  const QString& danceName() const { return m_dance; }
  // The dance renamed: its tabs are the same (the file follows the name).
  void renameDance(const QString& from, const QString& to) {
    if (!from.isEmpty() && m_dance == from) m_dance = to;
  }
  QString filePath() const;

  // Where a tab stands on the bar; 0 for a dance of unknown length, and a
  // tab past the end stays on the last step.
  static int stepFor(double seconds, double length);

 Q_SIGNALS:
  void changed();

 private:
  double danceLength() const;
  void cannotSave();

  Session& m_session;
  std::array<Box, tab_file::kMaxTabs> m_boxes{};
  QString m_dance;
  int m_index = -1;
};

}  // namespace kestra
