#pragma once

#include <QString>

namespace kestra {

class PlayedLog;

// The ten boxes of "Played Earlier" over the PlayedLog: the scroll offset,
// and what the keys do while "Edit" is checked.
class PlayedLogView {
 public:
  static constexpr int kBoxes = 10;

  explicit PlayedLogView(PlayedLog& log) : m_log(log) {}

  int offset() const { return m_offset; }
  void setOffset(int offset);
  // The scroll bar is shown only while the list is longer than the boxes.
  bool scrollBarShown() const;
  int scrollMaximum() const;
  // After an append the view scrolls to the end.
  void followEnd();

  enum class Key { Up, Down, Left, Right, Enter, Backspace, Other };
  struct Focus {
    int box = 0;
    enum class Caret { Keep, Start, End } caret = Caret::Keep;
  };
  // A key released in box `box` holding `text` with the caret at `caret`
  // (of `length`); the text is stored, rows are inserted or removed, and the
  // box that gets the focus is returned.
  Focus keyReleased(int box, Key key, const QString& text, int caret);

 private:
  int m_offset = 0;
  PlayedLog& m_log;
};

}  // namespace kestra
