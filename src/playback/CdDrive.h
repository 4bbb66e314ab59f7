#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace kestra {

// The audio CD drives of the system and what their discs hold. The real
// one reads tables of contents through libcdio; a BIN/CUE image can stand
// for a drive (its .cue file as the device).
class CdDrive {
 public:
  enum class Status { Ok, NoDrive, NoPermission, NoDisc, NoAudio };
  struct Track {
    int number = 0;        // as the table of contents numbers it
    long long sectors = 0;  // 75 a second, 588 frames each
    double seconds() const { return static_cast<double>(sectors) / 75.0; }
  };
  struct Contents {
    Status status = Status::NoDrive;
    std::vector<Track> tracks;  // the audio tracks only
  };

  virtual ~CdDrive() = default;
  // The drives the system has (device paths).
  virtual QStringList devices() const = 0;
  virtual QString defaultDevice() const = 0;
  virtual Contents read(const QString& device) const = 0;

  // The device the "CD drive" setting names: a drive letter of an old
  // settings file ("e:") or nothing means the system's default drive.
  QString deviceForSetting(const QString& setting) const;
  static bool isDriveLetter(const QString& setting);
  // What to tell the user when a drive cannot give audio tracks.
  static QString problemText(Status status, const QString& device);
};

}  // namespace kestra
