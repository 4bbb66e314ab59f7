/*
 * Plays one audio track of a CD or disc image as interleaved float stereo frames. open reads the
 * table of contents through CdDisc, then sets up a cdio-paranoia reader and seeks it to the
 * track's first frame. seek only moves paranoia to the right sector and records how many frames of
 * that sector to skip. read pulls whole sectors through fetchSector into m_sector and hands them
 * out frame by frame, fetching another once m_used reaches a full sector.
 */
#include "playback/engine/CdSource.h"

#include <algorithm>
#include <cstdio>

#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

namespace kestra::audio {

std::unique_ptr<CdSource> CdSource::open(const QString& device, int track) {
  std::unique_ptr<CdSource> source(new CdSource);
  if (source->m_disc.open(device) != CdDrive::Status::Ok) return nullptr;
  const CdDrive::Track* t = source->m_disc.track(track);
  if (!t) return nullptr;
  source->m_firstSector = source->m_disc.firstSector(track);
  source->m_sectors = t->sectors;
  cdrom_drive_t* drive = source->m_disc.paranoiaDrive();
  if (!drive) return nullptr;
  source->m_paranoia = cdio_paranoia_init(drive);
  if (!source->m_paranoia) return nullptr;
  // XOR removes the never-skip bit from full mode, so paranoia is allowed to skip a sector it
  // cannot read.
  cdio_paranoia_modeset(source->m_paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
  if (!source->seek(0)) return nullptr;
  return source;
}

CdSource::~CdSource() {
  if (m_paranoia) cdio_paranoia_free(m_paranoia);
}

bool CdSource::seek(FrameCount frame) {
  // Example: frame 1000 gives sector 1 and a skip of 412; setting m_used to a full sector forces
  // the next read to fetch.
  frame = std::clamp<FrameCount>(frame, 0, lengthFrames());
  const long long sector = frame / kFramesPerSector;
  m_position = frame;
  m_used = kFramesPerSector;
  m_skip = static_cast<int>(frame % kFramesPerSector);
  // At the exact end no sector is read again, because read stops at lengthFrames().
  if (sector >= m_sectors) return true;
  return cdio_paranoia_seek(m_paranoia, static_cast<int32_t>(m_firstSector + sector), SEEK_SET) >= 0;
}

bool CdSource::fetchSector() {
  const std::int16_t* data = cdio_paranoia_read(m_paranoia, nullptr);
  // A sector that cannot be read is silence of its length.
  if (data)
    std::copy(data, data + m_sector.size(), m_sector.begin());
  else
    m_sector.fill(0);
  // m_skip applies only to the first sector after a seek.
  m_used = m_skip;
  m_skip = 0;
  return data != nullptr;
}

FrameCount CdSource::read(float* out, FrameCount frames) {
  FrameCount done = 0;
  while (done < frames && m_position < lengthFrames()) {
    if (m_used >= kFramesPerSector) fetchSector();
    const FrameCount take = std::min<FrameCount>(
        {frames - done, kFramesPerSector - m_used, lengthFrames() - m_position});
    const std::int16_t* in = m_sector.data() + 2 * m_used;
    // Each frame is two int16 samples; dividing by 32768 maps them into [-1, 1).
    for (FrameCount i = 0; i < 2 * take; ++i) out[2 * done + i] = static_cast<float>(in[i]) / 32768.0f;
    m_used += static_cast<int>(take);
    m_position += take;
    done += take;
  }
  return done;
}

}  // namespace kestra::audio
