#pragma once

#include <QWidget>

#include "core/WheelStep.h"

class QLabel;
class QPushButton;
class QScrollBar;
class QTableWidget;

namespace kestra {

class Session;
class TabularEditors;

// The tabular view: 24 rows of the whole database with one column per
// field, header sorts while locked, and in-place editors while editing.
class TabularViewWidget : public QWidget {
  Q_OBJECT
 public:
  explicit TabularViewWidget(Session& session, QWidget* parent = nullptr);
  ~TabularViewWidget() override;

  QTableWidget* table() const { return m_table; }
  QLabel* countLabel() const { return m_label; }
  QPushButton* editButton() const { return m_edit; }
  QPushButton* normalViewButton() const { return m_normal; }
  QScrollBar* scrollBar() const { return m_bar; }
  TabularEditors& editors() const { return *m_editors; }
  // While an in-place editor is open the keys belong to it.
  bool editorOpen() const;
  bool commentEditorOpen() const;

  void refresh();

 Q_SIGNALS:
  void editorOpenChanged(bool open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void headerClicked(int column);
  void setCommentWide(bool wide);
  void editorStateChanged(bool open);

  Session& m_session;
  QLabel* m_label;
  QLabel* m_hint;
  QPushButton* m_edit;
  QPushButton* m_normal;
  QPushButton* m_right;
  QPushButton* m_left;
  QTableWidget* m_table;
  QScrollBar* m_bar;
  TabularEditors* m_editors;
  QPoint m_dragStart;
  int m_dragRow = -1;
  WheelNotches m_wheel;
};

}  // namespace kestra
