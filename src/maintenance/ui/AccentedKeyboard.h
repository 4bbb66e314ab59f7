#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace kestra {

class Dialogs;

// "Accented Characters": a grid of the accented letters the code page
// holds, to be copied onto the clipboard or into the text box, and the
// text box copied or pasted as a whole.
class AccentedKeyboard : public QWidget {
  Q_OBJECT
 public:
  AccentedKeyboard(Dialogs& dialogs, QWidget* parent = nullptr);

  QLineEdit* textBox() const { return m_text; }
  QWidget* grid() const { return m_grid; }
  // Shown in normal state at its place (top 2000, left 350 twips).
  void showAtItsPlace();

 Q_SIGNALS:
  // Lost the focus, deactivated or closed: the menu entry is unchecked.
  void dismissed();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void copyCharacter(QChar c, bool intoText);

  Dialogs& m_dialogs;
  QLineEdit* m_text;
  QWidget* m_grid;
};

}  // namespace kestra
