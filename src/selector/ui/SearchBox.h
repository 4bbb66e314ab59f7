#pragma once

#include <QLineEdit>

namespace kestra {

class Selector;

// The search box over the Selector rows. Escape is swallowed; Enter
// queues; a character typed over a selection leaves only that character;
// every change of the text runs the Selector's search.
class SearchBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit SearchBox(Selector& selector, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void textEditedHere(const QString& text);
  void selectorTextChanged(const QString& text);

  Selector& m_selector;
  bool m_syncing = false;
};

}  // namespace kestra
