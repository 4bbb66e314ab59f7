#pragma once

#include <array>

#include <QObject>
#include <QRect>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QWidget;

namespace kestra {

class Session;

// The tabular view's in-place editors, opened by a right press on a cell
// while editing: a pick list for the coded fields, a list box for the
// country and choreographer, a text box for the comment and a slider for
// the year. One is open at a time; each writes through the tabular list.
class TabularEditors : public QObject {
  Q_OBJECT
 public:
  TabularEditors(Session& session, QWidget* host);

  // Opens the editor of a cell (repertoire cells flip at once). `cell` is
  // in the host's coordinates; `row12Top` is the top of table row 12.
  void open(int row, int column, const QRect& cell, int row12Top);
  bool isOpen() const { return m_open != None; }
  bool commentOpen() const { return m_open == CommentEditor; }

  QListWidget* pickList() const { return m_pickList; }
  QLabel* pickLabel(int i) const { return m_pickLabels[static_cast<std::size_t>(i)]; }
  QComboBox* listBox() const { return m_listBox; }
  QLineEdit* commentBox() const { return m_comment; }
  QSlider* yearSlider() const { return m_year; }
  QPushButton* okButton() const { return m_ok; }

 Q_SIGNALS:
  void openChanged(bool open);
  // The year cell shows the slider's value while it moves.
  void yearPreview(int row, int value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum Editor { None, PickList, ListBox, CommentEditor, YearSlider };
  void openPickList(int row, int column, const QRect& cell, int row12Top);
  void show(Editor editor, int row, int column);
  void close();
  void okPressed();

  Session& m_session;
  QWidget* m_host;
  Editor m_open = None;
  int m_row = -1;
  int m_column = -1;
  int m_lastYear = 2000;
  QFrame* m_pickFrame;
  std::array<QLabel*, 3> m_pickLabels{};
  QListWidget* m_pickList;
  QComboBox* m_listBox;
  QLineEdit* m_comment;
  QSlider* m_year;
  QPushButton* m_ok;
};

}  // namespace kestra
