#pragma once

#include <QStorageInfo>
#include <QStringList>

namespace kestra {

// The mounted volumes, as the drive lists show them: the ones a person
// keeps music on, not the kernel's own file systems.
namespace volumes {

bool holdsFiles(const QStorageInfo& volume);
// The roots of the volumes a drive list offers.
QStringList driveRoots();
// The roots of the kernel's own file systems (/proc, /sys ...), which a
// walk of a whole disk leaves out.
QStringList systemRoots();

}  // namespace volumes
}  // namespace kestra
