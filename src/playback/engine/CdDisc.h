#pragma once

#include <vector>

#include <QString>

#include "playback/CdDrive.h"

typedef struct _CdIo CdIo_t;
typedef struct cdrom_drive_s cdrom_drive_t;

namespace kestra::audio {

// 75 sectors a second, 588 stereo frames each.
inline constexpr int kFramesPerSector = 588;

// An opened CD drive or disc image (a .cue file and its .bin) through
// libcdio, with its table of contents.
class CdDisc {
 public:
  CdDisc() = default;
  ~CdDisc();
  CdDisc(const CdDisc&) = delete;
  CdDisc& operator=(const CdDisc&) = delete;

  // Opens the device; the status says why not.
  CdDrive::Status open(const QString& device);
  // The audio tracks of the table of contents.
  const std::vector<CdDrive::Track>& tracks() const { return m_tracks; }
  const CdDrive::Track* track(int number) const;
  long long firstSector(int number) const;

  // The paranoia reader over this disc; the disc hands itself over to it.
  cdrom_drive_t* paranoiaDrive();

 private:
  CdIo_t* m_cdio = nullptr;
  cdrom_drive_t* m_drive = nullptr;
  bool m_image = false;
  std::vector<CdDrive::Track> m_tracks;
};

// The system's drives through libcdio.
class LibcdioDrive : public CdDrive {
 public:
  QStringList devices() const override;
  QString defaultDevice() const override;
  Contents read(const QString& device) const override;
};

}  // namespace kestra::audio
