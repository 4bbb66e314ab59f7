/*
 * Maps the kBoxes edit boxes onto PlayedLog slots starting at m_offset, and turns key releases
 * into log edits and focus moves. keyReleased returns which box gets the focus and where its caret
 * goes. It scrolls m_offset when the focus would leave the top or bottom box.
 */
#include "programming/PlayedLogView.h"

#include <algorithm>

#include "programming/PlayedLog.h"

namespace kestra {

// The threshold is 9 entries, not kBoxes. Example: 12 entries show the bar with a maximum of 3.
bool PlayedLogView::scrollBarShown() const { return m_log.count() > 9; }

int PlayedLogView::scrollMaximum() const { return std::max(0, m_log.count() - 9); }

void PlayedLogView::setOffset(int offset) { m_offset = std::clamp(offset, 0, scrollMaximum()); }

// Example: 25 entries give offset 15, so the last entry sits in the tenth box; 9 or fewer keep
// offset 0.
void PlayedLogView::followEnd() {
  m_offset = m_log.count() > 9 ? std::max(0, m_log.count() - kBoxes) : 0;
}

PlayedLogView::Focus PlayedLogView::keyReleased(int box, Key key, const QString& text, int caret) {
  // box counts from the top box, so slot is the log entry that box shows.
  const int slot = m_offset + box;
  using Caret = Focus::Caret;
  switch (key) {
    case Key::Up:
      if (box == 0) {
        if (m_offset > 0) --m_offset;
        return {0, Caret::Keep};
      }
      return {box - 1, Caret::Keep};
    case Key::Down:
      if (box == kBoxes - 1) {
        if (scrollBarShown() && m_offset < scrollMaximum()) ++m_offset;
        return {box, Caret::Keep};
      }
      return {box + 1, Caret::Keep};
    case Key::Left:
      // Left and Right change boxes only when the caret is at the start or the end of the text.
      if (caret > 0) return {box, Caret::Keep};
      if (box == 0) {
        if (m_offset > 0) {
          --m_offset;
          return {0, Caret::End};
        }
        return {0, Caret::Keep};
      }
      return {box - 1, Caret::End};
    case Key::Right:
      if (caret < text.size()) return {box, Caret::Keep};
      if (box == kBoxes - 1) {
        if (m_offset < scrollMaximum()) ++m_offset;
        return {box, Caret::Start};
      }
      return {box + 1, Caret::Start};
    // Inserts an empty entry after the current one and moves into it, scrolling when the focus is
    // in the last box.
    case Key::Enter:
      m_log.insertEmptyAfter(slot);
      if (box == kBoxes - 1) {
        ++m_offset;
        return {box, Caret::Start};
      }
      return {box + 1, Caret::Start};
    case Key::Backspace:
    case Key::Other:
      // A box emptied by Backspace or any other key deletes its entry, re-clamps the offset and
      // moves the focus up. Any other text is written straight into the log.
      if (text.isEmpty()) {
        m_log.removeEntry(slot);
        m_offset = std::clamp(m_offset, 0, scrollMaximum());
        if (!scrollBarShown()) m_offset = 0;
        return {std::max(0, box - 1), Caret::End};
      }
      m_log.setEntry(slot, text);
      return {box, Caret::Keep};
  }
  return {box, Caret::Keep};
}

}  // namespace kestra
