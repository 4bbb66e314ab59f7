#include "core/SafeText.h"

#include "core/Cp1252.h"

namespace kestra::safe_text {
namespace {

bool isControl(char16_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

}  // namespace

Problem check(QStringView text, Field field) {
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c == u'\r' || c == u'\n') return Problem::LineBreak;
    if (isControl(c)) return Problem::ControlCharacter;
    if (c == u'"' && field == Field::Path) return Problem::DoubleQuote;
  }
  if (cp1252::representable(text)) return Problem::None;
  // A name in decomposed form (as some file systems keep it) would fit once
  // composed, but then it no longer names the file on the disk.
  const QString composed = text.toString().normalized(QString::NormalizationForm_C);
  if (composed != text && cp1252::representable(composed)) return Problem::Decomposed;
  return Problem::OutsideCodePage;
}

QString forReport(const QString& text) {
  QString out = text;
  for (QChar& ch : out)
    if (isControl(ch.unicode())) ch = QLatin1Char('?');
  return out;
}

}  // namespace kestra::safe_text
