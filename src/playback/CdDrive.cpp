/*
 * Turns the CD drive setting into a device path, and a drive's status into a message for the user.
 */
#include "playback/CdDrive.h"

#include <QRegularExpression>

namespace kestra {

bool CdDrive::isDriveLetter(const QString& setting) {
  // One letter, a colon and an optional slash or backslash, after trimming: "e:", "E:\" and "c:/"
  // all match.
  static const QRegularExpression letter(QStringLiteral("^[A-Za-z]:[\\\\/]?$"));
  return letter.match(setting.trimmed()).hasMatch();
}

QString CdDrive::deviceForSetting(const QString& setting) const {
  const QString s = setting.trimmed();
  return s.isEmpty() || isDriveLetter(s) ? defaultDevice() : s;
}

QString CdDrive::problemText(Status status, const QString& device) {
  if (status == Status::NoPermission)
    return QStringLiteral("No permission to read the CD drive ") + device +
           QStringLiteral(".  Add your user to the cdrom group (sudo adduser $USER cdrom), then log "
                          "out and in again.");
  // Every status except NoPermission gets this text.
  return QStringLiteral("No Disk or Disk does not contain audio files");
}

}  // namespace kestra
