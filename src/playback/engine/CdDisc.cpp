/*
 * Opens a CD drive or disc image through libcdio, lists its audio tracks with their lengths in
 * sectors, and builds a paranoia drive for reading only when asked. Once that drive exists it owns
 * the libcdio handle, which the destructor respects. LibcdioDrive lists devices and reads a disc's
 * contents in a single call, with a CdDisc that lives only for that call.
 */
#include "playback/engine/CdDisc.h"

#include <cerrno>
#include <mutex>

#include <unistd.h>

#include <QFile>

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/paranoia/cdda.h>

namespace kestra::audio {
namespace {

// A missing disc or a damaged image is expected; libcdio's complaints are
// not for the terminal.
void quietLogs() {
  // The handler is installed once for the whole process, however many threads ask.
  static std::once_flag once;
  std::call_once(once, [] { cdio_log_set_handler([](cdio_log_level_t, const char*) {}); });
}

}  // namespace

CdDisc::~CdDisc() {
  // The paranoia drive owns the libcdio handle once it was made.
  if (m_drive)
    cdio_cddap_close(m_drive);
  else if (m_cdio)
    cdio_destroy(m_cdio);
}

// A missing path gives NoDrive, an unreadable one NoPermission only for EACCES, a failed open or
// empty table NoDisc, and no audio tracks NoAudio.
CdDrive::Status CdDisc::open(const QString& device) {
  quietLogs();
  if (device.isEmpty()) return CdDrive::Status::NoDrive;
  const QByteArray path = QFile::encodeName(device);
  if (::access(path.constData(), F_OK) != 0) return CdDrive::Status::NoDrive;
  if (::access(path.constData(), R_OK) != 0)
    return errno == EACCES ? CdDrive::Status::NoPermission : CdDrive::Status::NoDrive;
  m_cdio = cdio_open(path.constData(), DRIVER_UNKNOWN);
  if (!m_cdio) return CdDrive::Status::NoDisc;
  const driver_id_t driver = cdio_get_driver_id(m_cdio);
  // Image drivers are noted for the byte order set in paranoiaDrive.
  m_image = driver == DRIVER_BINCUE || driver == DRIVER_NRG || driver == DRIVER_CDRDAO;
  const track_t first = cdio_get_first_track_num(m_cdio);
  const track_t count = cdio_get_num_tracks(m_cdio);
  if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
    return CdDrive::Status::NoDisc;
  for (int t = first; t < first + count; ++t) {
    const auto number = static_cast<track_t>(t);
    if (cdio_get_track_format(m_cdio, number) != TRACK_FORMAT_AUDIO) continue;
    const lsn_t start = cdio_get_track_lsn(m_cdio, number);
    const lsn_t last = cdio_get_track_last_lsn(m_cdio, number);
    if (start == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || last < start) continue;
    // Both sectors count: a track from 0 to 149 is 150 sectors long.
    m_tracks.push_back({t, static_cast<long long>(last - start + 1)});
  }
  return m_tracks.empty() ? CdDrive::Status::NoAudio : CdDrive::Status::Ok;
}

const CdDrive::Track* CdDisc::track(int number) const {
  for (const CdDrive::Track& t : m_tracks)
    if (t.number == number) return &t;
  return nullptr;
}

long long CdDisc::firstSector(int number) const {
  return cdio_get_track_lsn(m_cdio, static_cast<track_t>(number));
}

cdrom_drive_t* CdDisc::paranoiaDrive() {
  // Made once; later calls return the same drive, or nullptr after a failure.
  if (m_drive || !m_cdio) return m_drive;
  m_drive = cdio_cddap_identify_cdio(m_cdio, CDDA_MESSAGE_FORGETIT, nullptr);
  if (!m_drive) return nullptr;
  // Image files hold their samples little-endian; a drive is asked.
  if (m_image) m_drive->bigendianp = 0;
  // On failure, closing the drive also frees the libcdio handle, so both are cleared.
  if (cdio_cddap_open(m_drive) != 0) {
    cdio_cddap_close(m_drive);
    m_drive = nullptr;
    m_cdio = nullptr;  // closed with the drive
  }
  return m_drive;
}

QStringList LibcdioDrive::devices() const {
  quietLogs();
  QStringList list;
  // The list is freed once its names are copied.
  char** found = cdio_get_devices(DRIVER_DEVICE);
  for (char** d = found; d && *d; ++d) list << QFile::decodeName(*d);
  cdio_free_device_list(found);
  return list;
}

QString LibcdioDrive::defaultDevice() const {
  quietLogs();
  char* device = cdio_get_default_device(nullptr);
  const QString name = device ? QFile::decodeName(device) : QString();
  cdio_free(device);
  return name;
}

CdDrive::Contents LibcdioDrive::read(const QString& device) const {
  CdDisc disc;
  const Status status = disc.open(device);
  // Tracks are returned only when the disc opened as Ok.
  return {status, status == Status::Ok ? disc.tracks() : std::vector<Track>{}};
}

}  // namespace kestra::audio
