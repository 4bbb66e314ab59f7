/*
 * Folds names into an upper-case form for comparison. Each character at or above U+00C0 is looked
 * up in a switch of accented letters and replaced by its plain spelling. Then the whole string is
 * upper-cased and, when any letter was folded, cut back to the input's length.
 */
#include "maintenance/AccentFold.h"

namespace kestra {
namespace {

// What each character of the fold table becomes; nothing for the others.
const char* replacementFor(char16_t c) {
  switch (c) {
    case u'À': case u'Á': case u'Â': case u'Ã': case u'Ä': case u'Å':
    case u'à': case u'á': case u'â': case u'ã': case u'ä': case u'å':
      return "A";
    case u'Ç': case u'ç': return "C";
    case u'È': case u'É': case u'Ê': case u'Ë': case u'è': case u'é': case u'ê': case u'ë':
      return "E";
    case u'Ì': case u'Í': case u'Î': case u'Ï': case u'ì': case u'í': case u'î': case u'ï':
      return "I";
    case u'Ñ': case u'ñ': return "N";
    case u'Š': case u'š': return "S";
    case u'Ð': case u'ð': return "D";
    case u'Ù': case u'Ú': case u'Û': case u'Ü': case u'ù': case u'ú': case u'û': case u'ü':
      return "U";
    case u'Ý': case u'Ÿ': case u'ý': case u'ÿ': return "Y";
    case u'Ž': case u'ž': return "Z";
    case u'Ø': case u'ø': return "O";
    case u'ß': return "ss";
    case u'Æ': case u'æ': return "AE";
    case u'Þ': case u'þ': return "TH";
    case u'Œ': case u'œ': return "OE";
    default: return nullptr;
  }
}

}  // namespace

QString foldAccents(const QString& text) {
  QString out;
  out.reserve(text.size() + 4);
  bool plain = true;
  for (QChar c : text) {
    if (c.unicode() < 0xC0) {  // nothing below À is folded
      out += c;
      continue;
    }
    if (const char* r = replacementFor(c.unicode())) {
      out += QLatin1String(r);
      plain = false;
    } else {
      out += c;
    }
  }
  out = out.toUpper();
  // Two-letter folds lengthen the string, so the tail is cut. Straße folds to STRASSE and keeps
  // six characters, STRASS. Café becomes CAFE with nothing cut.
  if (!plain) out.truncate(text.size());
  return out;
}

}  // namespace kestra
