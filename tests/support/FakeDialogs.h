#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <utility>

#include "core/Dialogs.h"

namespace kestra::test {

// Records every message and question and answers questions from a script.
// A question with no scripted answer gets its default (Yes for Yes/No
// questions unless the default is No, OK for OK/Cancel).
class FakeDialogs : public Dialogs {
 public:
  struct Shown {
    enum class Kind { Inform, YesNo, OkCancel, ThreeWay } kind;
    QString text;
    QString title;
    bool defaultYes = true;
  };

  void inform(const QString& text, const QString& title, Icon) override {
    shown.push_back({Shown::Kind::Inform, text, title});
    open();
  }
  bool askYesNo(const QString& text, bool defaultYes, const QString& title) override {
    shown.push_back({Shown::Kind::YesNo, text, title, defaultYes});
    open();
    return answer(defaultYes);
  }
  bool askOkCancel(const QString& text, const QString& title) override {
    shown.push_back({Shown::Kind::OkCancel, text, title});
    open();
    return answer(true);
  }

  int askThreeWay(const QString& text, const std::array<Button, 3>& buttons, int defaultButton,
                  const QString& title) override {
    shown.push_back({Shown::Kind::ThreeWay, text, title});
    lastButtons = buttons;
    open();
    if (m_choices.empty()) return defaultButton;
    const int c = m_choices.front();
    m_choices.pop_front();
    return c;
  }
  // Queues the buttons pressed in the next three-button questions.
  void scriptChoices(std::initializer_list<int> choices) {
    for (int c : choices) m_choices.push_back(c);
  }
  std::array<Button, 3> lastButtons;

  // Runs while the first box shown is "open", as a modal box runs the event
  // loop: tests fire timers here.
  std::function<void()> whileOpen;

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
  void open() {
    if (!whileOpen) return;
    auto run = std::exchange(whileOpen, nullptr);
    run();
  }
  bool answer(bool fallback) {
    if (m_answers.empty()) return fallback;
    const bool a = m_answers.front();
    m_answers.pop_front();
    return a;
  }
  std::deque<bool> m_answers;
  std::deque<int> m_choices;
};

}  // namespace kestra::test
