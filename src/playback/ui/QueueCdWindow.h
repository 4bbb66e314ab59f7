#pragma once

#include <QWidget>

class QComboBox;
class QListWidget;
class QPushButton;

namespace kestra {

class QueueCd;

// "Queue CD": the drive list and its disc's audio tracks; a click on a
// track queues it. Opens on the drive of the settings, closes when that
// has no audio tracks.
class QueueCdWindow : public QWidget {
  Q_OBJECT
 public:
  QueueCdWindow(QueueCd& queueCd, QWidget* parent = nullptr);

  // "Play CD": false when the window closed at once (no disc).
  bool openWindow();
  QComboBox* driveList() const { return m_drives; }
  QListWidget* trackList() const { return m_tracks; }
  QPushButton* quitButton() const { return m_quit; }

 Q_SIGNALS:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void refresh();

  QueueCd& m_queueCd;
  QComboBox* m_drives;
  QListWidget* m_tracks;
  QPushButton* m_quit;
  bool m_refreshing = false;
};

}  // namespace kestra
