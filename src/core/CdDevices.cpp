#include "core/CdDevices.h"

#include <cdio/cdio.h>
#include <cdio/device.h>
#include <cdio/logging.h>
#include <cdio/memory.h>

namespace kestra::cd_devices {
namespace {

// Asking for drives on a machine without one makes libcdio complain on the
// terminal; the empty list says it already.
struct QuietLog {
  QuietLog() : old(cdio_loglevel_default) { cdio_loglevel_default = CDIO_LOG_ERROR; }
  ~QuietLog() { cdio_loglevel_default = old; }
  cdio_log_level_t old;
};

}  // namespace

QStringList available() {
  QuietLog quiet;
  QStringList out;
  char** devices = cdio_get_devices(DRIVER_DEVICE);
  if (!devices) return out;
  for (char** d = devices; *d; ++d) out << QString::fromLocal8Bit(*d);
  cdio_free_device_list(devices);
  out.removeDuplicates();
  return out;
}

QString defaultDevice() {
  QuietLog quiet;
  char* device = cdio_get_default_device(nullptr);
  if (!device) return {};
  const QString out = QString::fromLocal8Bit(device);
  cdio_free(device);
  return out;
}

}  // namespace kestra::cd_devices
