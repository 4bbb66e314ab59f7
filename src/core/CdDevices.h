#pragma once

#include <QString>
#include <QStringList>

namespace kestra {

// The CD drives of this machine as libcdio names them ("/dev/sr0"), for the
// setup screen's "CD drive" box. No drive gives an empty list.
namespace cd_devices {

QStringList available();
// The drive libcdio uses when none is named; empty when there is none.
QString defaultDevice();

}  // namespace cd_devices
}  // namespace kestra
