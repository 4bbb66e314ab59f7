#pragma once

#include <array>

#include <QObject>
#include <QString>
#include <QStringList>

#include "playback/TabFile.h"

namespace kestra {

class Session;

// The Tab Editor's state: the tab files of the "tabs" folder, the one
// chosen (the window's caption) and its eight rows of time and name.
class TabEditing : public QObject {
  Q_OBJECT
 public:
  struct Row {
    QString time, name;
    bool operator==(const Row&) const = default;
  };

  explicit TabEditing(Session& session, QObject* parent = nullptr);

  QStringList files() const;
  // Opening: the rows emptied, the playing dance's file chosen if it has one.
  void open();
  // A file of the list: caption and rows.
  bool select(const QString& fileName);
  const QString& caption() const { return m_caption; }
  const std::array<Row, tab_file::kMaxTabs>& rows() const { return m_rows; }
  // Any edit marks the rows as changed.
  void editRow(int row, const QString& time, const QString& name);
  bool hasChanges() const { return m_changed; }

  // "&Save": the caption's file anew from the rows with a time; false after
  // "File error".
  bool save();
  // "Save and &Exit": true when the window may close.
  bool saveAndExit() { return save(); }
  // Closing: with changes, "Do you wish to save your changes?" (Yes keeps
  // the window open for the save). True when it may close.
  bool mayClose();

 Q_SIGNALS:
  void changed();

 private:
  QString folder() const;

  Session& m_session;
  QString m_caption;
  std::array<Row, tab_file::kMaxTabs> m_rows{};
  bool m_changed = false;
};

}  // namespace kestra
