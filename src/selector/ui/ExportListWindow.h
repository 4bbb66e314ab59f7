#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestra {

class Session;

// "Export Selected Dance List": a folder, a file name and "&OK"; while
// the playlist editor is open, the playlist can be exported instead of
// the Selector's dances.
class ExportListWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ExportListWindow(Session& session, QWidget* parent = nullptr);

  QLineEdit* folderBox() const { return m_folder; }
  QLineEdit* nameBox() const { return m_name; }
  QPushButton* okButton() const { return m_ok; }
  QCheckBox* usePlaylistBox() const { return m_usePlaylist; }
  QCheckBox* onlyDancesBox() const { return m_onlyDances; }
  QLabel* sourceText() const { return m_source; }
  QLabel* hint() const { return m_hint; }

  // The menu entry: the window comes up, over the middle of `over` the
  // first time.
  void showAndRefresh(QWidget* over = nullptr);
  // "&OK": the file is written and the window closes (it stays open, after
  // the message, when the file cannot be written).
  bool accept();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the playlist boxes or the hint, as the editor is open or not.
  void followEditor();

  Session& m_session;
  QLineEdit* m_folder;
  QLineEdit* m_name;
  QPushButton* m_ok;
  QLabel* m_source;
  QLabel* m_hint;
  QCheckBox* m_usePlaylist;
  QCheckBox* m_onlyDances;
  bool m_placed = false;
};

}  // namespace kestra
