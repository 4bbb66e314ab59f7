/*
 * Splits the mounted volumes by file system type: valid volumes whose type is in a fixed list of
 * kernel and image file systems are system roots, every other valid volume is a drive root.
 */
#include "core/Volumes.h"

namespace kestra::volumes {
namespace {

const QList<QByteArray>& systemTypes() {
  static const QList<QByteArray> types = {
      "proc",     "sysfs",     "devpts",      "devtmpfs", "cgroup",   "cgroup2", "securityfs",
      "debugfs",  "tracefs",   "mqueue",      "pstore",   "bpf",      "autofs",  "fusectl",
      "configfs", "hugetlbfs", "binfmt_misc", "overlay",  "squashfs", "nsfs"};
  return types;
}

}  // namespace

bool holdsFiles(const QStorageInfo& volume) {
  return volume.isValid() && !systemTypes().contains(volume.fileSystemType());
}

QStringList driveRoots() {
  QStringList out;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (holdsFiles(v)) out << v.rootPath();
  return out;
}

QStringList systemRoots() {
  QStringList out;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (v.isValid() && systemTypes().contains(v.fileSystemType()) &&
        v.rootPath() != QLatin1String("/"))
      out << v.rootPath();
  return out;
}

}  // namespace kestra::volumes
