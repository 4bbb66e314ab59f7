/*
 * Passes each edit to SetupForm::refusal for this kind of text; a refusal reports its message
 * through the callback and returns Invalid, so the box keeps its earlier text.
 */
#include "app/ui/SettingsTextValidator.h"

namespace kestra {

SettingsTextValidator::SettingsTextValidator(SetupForm::TextKind kind, Refused refused,
                                             QObject* parent)
    : QValidator(parent), m_kind(kind), m_refused(std::move(refused)) {}

QValidator::State SettingsTextValidator::validate(QString& input, int&) const {
  const auto refusal = SetupForm::refusal(input, m_kind);
  if (!refusal) return Acceptable;
  if (m_refused) m_refused(refusal->message);
  return Invalid;
}

}  // namespace kestra
