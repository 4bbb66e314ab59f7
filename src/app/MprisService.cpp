/*
 * Puts the player on the desktop session bus as an MPRIS media player. Two adaptors parented to
 * the service expose the root and player interfaces. MediaControls' property changes are relayed
 * as PropertiesChanged signals once registration has succeeded; before that, or with no bus found,
 * they are dropped.
 */
#include "app/MprisService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFileInfo>

#include "app/Session.h"

namespace kestra {

namespace {
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Whether a session bus is there to talk to. Without this check a bare
// console would have libdbus try to launch a bus of its own.
bool sessionBusAvailable() {
  // A bus address in the environment is enough; otherwise the socket at $XDG_RUNTIME_DIR/bus must
  // exist.
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}
}  // namespace

// Example: a slider at -1000 gives (4000 - 1000) / 4000 = 0.75; at -4000 it gives 0.
double MprisPlayerAdaptor::volume() const {
  // The volume slider -4000..0 as a fraction of full volume.
  return (4000 + m_session.playbackControls().volumeSlider()) / 4000.0;
}

MprisService::MprisService(Session& session, QObject* parent)
    : QObject(parent), m_controls(session) {
  new MprisRootAdaptor(this);
  new MprisPlayerAdaptor(this, m_controls, session);
  connect(&m_controls, &MediaControls::propertiesChanged, this, &MprisService::announce);
}

MprisService::~MprisService() {
  // Only a registered service unregisters, name first and then the object, the reverse of
  // registration.
  if (!m_registered) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterService(QLatin1String(kServiceName));
  bus.unregisterObject(QLatin1String(kObjectPath));
}

bool MprisService::registerOnSessionBus() {
  if (m_registered) return true;
  if (!sessionBusAvailable()) return false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  // ExportAdaptors publishes the two adaptors made in the constructor at the object path.
  if (!bus.registerObject(QLatin1String(kObjectPath), this, QDBusConnection::ExportAdaptors))
    return false;
  // When the name cannot be taken, the object is unregistered again, so a failed call leaves
  // nothing on the bus.
  if (!bus.registerService(QLatin1String(kServiceName))) {
    bus.unregisterObject(QLatin1String(kObjectPath));
    return false;
  }
  m_registered = true;
  return true;
}

void MprisService::announce(const QVariantMap& changed) {
  if (!m_registered) return;
  QDBusMessage signal = QDBusMessage::createSignal(
      QLatin1String(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("PropertiesChanged"));
  // The arguments follow the PropertiesChanged signature: interface name, changed properties, and
  // an empty list of invalidated ones.
  signal << kPlayerInterface << changed << QStringList();
  QDBusConnection::sessionBus().send(signal);
}

}  // namespace kestra
