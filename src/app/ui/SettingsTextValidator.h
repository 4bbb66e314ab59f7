#pragma once

#include <QValidator>
#include <functional>

#include "app/SetupForm.h"

namespace kestra {

// A setup-screen box refuses what the settings file cannot hold: a typed
// or pasted text with such a character leaves the box as it was, and the
// refusal says why.
class SettingsTextValidator : public QValidator {
 public:
  using Refused = std::function<void(const QString& message)>;
  SettingsTextValidator(SetupForm::TextKind kind, Refused refused, QObject* parent);

  State validate(QString& input, int& pos) const override;

 private:
  SetupForm::TextKind m_kind;
  Refused m_refused;
};

}  // namespace kestra
