#pragma once

#include <QString>

namespace kestra {

// A tooltip that shows a text as it stands: a tooltip that looks like
// markup is drawn as rich text, so the text is escaped inside a paragraph.
inline QString plainToolTip(const QString& text) {
  if (text.isEmpty()) return {};
  return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace kestra
