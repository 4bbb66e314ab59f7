#pragma once

#include <QLabel>

#include "programming/NoticeBoard.h"

namespace kestra {

// A window's own notice area shows the program's notices too, where the
// programmer is looking; it empties when the notice goes.
inline void mirrorNotices(NoticeBoard& notices, QLabel* label) {
  QObject::connect(&notices, &NoticeBoard::changed, label, [&notices, label] {
    if (notices.isVisible())
      label->setText(notices.text());
    else if (label->text() == notices.text())
      label->clear();
  });
}

}  // namespace kestra
