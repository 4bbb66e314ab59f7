#pragma once

#include <QString>

namespace kestra {

// What a dragged row carries between the panels.
struct DragPayload {
  enum class Source { Program, Holder, Selector, Tabular, Playlist, Other };
  Source source = Source::Other;
  int row = -1;  // the visible row it came from
  QString text;
  int color = 0;
  bool struck = false;
};

}  // namespace kestra
