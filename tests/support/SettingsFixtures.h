#pragma once

#include "db/Settings.h"

namespace kestra::test {

// Database 1's first type named "Line", in red: what the setup screen's
// save asks of a database with dances (a type caption, a colour that reads
// on the panels).
inline void useTypeCaption(Settings& s) {
  const auto slot = static_cast<std::size_t>(Settings::typeSlot(DatabaseId::International, 1));
  if (s.typeCaptions[slot].isEmpty()) s.typeCaptions[slot] = QStringLiteral("Line");
  s.typeColors[slot] = 0x0000FF;
}

}  // namespace kestra::test
