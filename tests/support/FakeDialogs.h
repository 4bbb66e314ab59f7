#pragma once

#include <QString>
#include <QStringList>
#include <deque>

#include "core/Dialogs.h"

namespace kestra::test {

// Records every message and question and answers questions from a script.
// A question with no scripted answer gets its default (Yes for Yes/No
// questions unless the default is No, OK for OK/Cancel).
class FakeDialogs : public Dialogs {
 public:
  struct Shown {
    enum class Kind { Inform, YesNo, OkCancel } kind;
    QString text;
    QString title;
    bool defaultYes = true;
  };

  void inform(const QString& text, const QString& title, Icon) override {
    shown.push_back({Shown::Kind::Inform, text, title});
  }
  bool askYesNo(const QString& text, bool defaultYes, const QString& title) override {
    shown.push_back({Shown::Kind::YesNo, text, title, defaultYes});
    return answer(defaultYes);
  }
  bool askOkCancel(const QString& text, const QString& title) override {
    shown.push_back({Shown::Kind::OkCancel, text, title});
    return answer(true);
  }

  // Queues the answers of the next questions, in order.
  void script(std::initializer_list<bool> answers) {
    for (bool a : answers) m_answers.push_back(a);
  }

  QStringList texts() const {
    QStringList out;
    for (const auto& s : shown) out << s.text;
    return out;
  }
  QString lastText() const { return shown.empty() ? QString() : shown.back().text; }
  void clear() { shown.clear(); }

  std::vector<Shown> shown;

 private:
  bool answer(bool fallback) {
    if (m_answers.empty()) return fallback;
    const bool a = m_answers.front();
    m_answers.pop_front();
    return a;
  }
  std::deque<bool> m_answers;
};

}  // namespace kestra::test
