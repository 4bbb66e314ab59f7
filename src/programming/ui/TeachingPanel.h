#pragma once

#include <QWidget>

#include "playback/ui/DropLabel.h"

class QPushButton;

namespace kestra {

class MarkerButton;
class Session;

// The main window's "Teaching stop", "Announcements", "Teaser" and
// "Recently &Taught" buttons.
class TeachingButtons : public QWidget {
  Q_OBJECT
 public:
  explicit TeachingButtons(Session& session, QWidget* parent = nullptr);

  MarkerButton* teachingStop() const { return m_stop; }
  MarkerButton* announcements() const { return m_announcements; }
  QPushButton* teaser() const { return m_teaser; }
  QPushButton* recentlyTaught() const { return m_recent; }

 private:
  MarkerButton* m_stop;
  MarkerButton* m_announcements;
  QPushButton* m_teaser;
  QPushButton* m_recent;
};

// "Drag dance here to queue for teaching": black, and dark red while a
// row is dragged over it.
class TeachingZone : public DropLabel {
  Q_OBJECT
 public:
  explicit TeachingZone(Session& session, QWidget* parent = nullptr);
  bool highlighted() const { return m_highlighted; }

 private:
  void setHighlighted(bool on);
  bool m_highlighted = false;
};

}  // namespace kestra
