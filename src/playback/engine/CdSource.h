#pragma once

#include <array>
#include <memory>

#include <QString>

#include "playback/engine/AudioSource.h"
#include "playback/engine/CdDisc.h"

typedef struct cdrom_paranoia_s cdrom_paranoia_t;

namespace kestra::audio {

// One track of an audio CD (or of a disc image), read through
// cdio-paranoia. Its length is the table of contents' sector count times
// 588 frames; nothing is read to learn it.
class CdSource : public AudioSource {
 public:
  // nullptr when the drive, the disc or the track does not open.
  static std::unique_ptr<CdSource> open(const QString& device, int track);
  ~CdSource() override;

  FrameCount lengthFrames() const override { return m_sectors * kFramesPerSector; }
  FrameCount position() const override { return m_position; }
  FrameCount read(float* out, FrameCount frames) override;
  bool seek(FrameCount frame) override;

 private:
  CdSource() = default;
  bool fetchSector();

  CdDisc m_disc;
  cdrom_paranoia_t* m_paranoia = nullptr;
  long long m_firstSector = 0;
  long long m_sectors = 0;
  FrameCount m_position = 0;
  // The sector being handed out and how much of it is gone.
  std::array<std::int16_t, kFramesPerSector * 2> m_sector{};
  int m_used = kFramesPerSector;
  int m_skip = 0;
};

}  // namespace kestra::audio
