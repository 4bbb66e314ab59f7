#include "selector/ui/SearchBox.h"

#include <QKeyEvent>

#include "selector/Selector.h"

namespace kestra {

SearchBox::SearchBox(Selector& selector, QWidget* parent) : QLineEdit(parent), m_selector(selector) {
  setObjectName(QStringLiteral("searchBox"));
  connect(this, &QLineEdit::textChanged, this, &SearchBox::textEditedHere);
  connect(&selector, &Selector::searchTextChanged, this, &SearchBox::selectorTextChanged);
}

void SearchBox::textEditedHere(const QString& text) {
  if (m_syncing) return;
  m_selector.setSearchText(text);
  // After a search the caret stands at the end with nothing selected.
  if (hasSelectedText() || cursorPosition() != this->text().size()) {
    deselect();
    setCursorPosition(static_cast<int>(this->text().size()));
  }
}

void SearchBox::selectorTextChanged(const QString& text) {
  if (text == this->text()) return;
  m_syncing = true;
  setText(text);
  m_syncing = false;
}

void SearchBox::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape) return;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    m_selector.enterPressed(event->modifiers() & Qt::ShiftModifier);
    return;
  }
  const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
                            key == Qt::Key_Meta || key == Qt::Key_AltGr;
  if (!modifierOnly) m_selector.otherKeyTyped();
  const QString typed = event->text();
  const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
  if (hasSelectedText() && printable) {
    // Typing over a selection, even a partial one, starts a new search
    // text: the selection goes first (one search), then the character
    // alone (another).
    del();
    setText(typed.left(1));
    setCursorPosition(static_cast<int>(text().size()));
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace kestra
