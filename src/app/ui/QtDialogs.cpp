#include "app/ui/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace kestra {
namespace {

QString titleOr(const QString& title) {
  return title.isEmpty() ? QStringLiteral("KestraPlayer") : title;
}

QMessageBox::Icon toQt(Dialogs::Icon icon) {
  switch (icon) {
    case Dialogs::Icon::Warning:
      return QMessageBox::Warning;
    case Dialogs::Icon::Error:
      return QMessageBox::Critical;
    case Dialogs::Icon::Information:
      break;
  }
  return QMessageBox::Information;
}

}  // namespace

void QtDialogs::inform(const QString& text, const QString& title, Icon icon) {
  QMessageBox box(toQt(icon), titleOr(title), text, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

bool QtDialogs::askYesNo(const QString& text, bool defaultYes, const QString& title) {
  QMessageBox box(QMessageBox::Question, titleOr(title), text, QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
  box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

bool QtDialogs::askOkCancel(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::Question, titleOr(title), text,
                  QMessageBox::Ok | QMessageBox::Cancel, QApplication::activeWindow());
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok;
}

}  // namespace kestra
