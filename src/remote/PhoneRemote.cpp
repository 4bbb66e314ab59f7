/*
 * Connects the session to RemoteServer. Saved settings are loaded from a key=value file. Signals
 * from the display, sequencer and playback controls all start a zero-delay single-shot timer, so
 * changes arriving together produce one refresh. refresh splits the state into a core and a tick:
 * the full state goes out when the core changes, and otherwise the tick goes out at most every
 * kTickIntervalMs. Phone commands go to the sequencer unless the session is waiting for an answer.
 */
#include "remote/PhoneRemote.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QNetworkInterface>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "core/TextFile.h"
#include "display/SecondMonitor.h"
#include "playback/PlaybackControls.h"
#include "playback/Sequencer.h"
#include "remote/RemoteState.h"

namespace kestra {

const QString PhoneRemote::kBusyText = QStringLiteral(
    "Kestra Player is waiting for an answer on the laptop. Answer it there, then try again.");

PhoneRemote::PhoneRemote(Session& session, Dialogs& dialogs, QObject* parent)
    : QObject(parent), m_session(session), m_dialogs(dialogs), m_server(m_code) {
  load();
  m_refreshTimer.setSingleShot(true);
  connect(&m_refreshTimer, &QTimer::timeout, this, &PhoneRemote::refresh);
  // Every change the display follows, and the moving parts.
  connect(&session.secondMonitor(), &SecondMonitor::contentChanged, this, &PhoneRemote::scheduleRefresh);
  connect(&session.sequencer(), &Sequencer::viewChanged, this, &PhoneRemote::scheduleRefresh);
  connect(&session.sequencer().clockTimer(), &QTimer::timeout, this, &PhoneRemote::scheduleRefresh);
  PlaybackControls& controls = session.playbackControls();
  connect(&controls, &PlaybackControls::progressChanged, this, &PhoneRemote::scheduleRefresh);
  connect(&controls, &PlaybackControls::tempoSliderChanged, this, &PhoneRemote::scheduleRefresh);
  connect(&controls, &PlaybackControls::nowPlayingChanged, this, &PhoneRemote::scheduleRefresh);
  connect(&session, &Session::settingsApplied, this, &PhoneRemote::scheduleRefresh);
  m_server.setCommandHandler([this](const QString& code) {
    // The command is not run. The busy text goes back to the phone as its refusal.
    if (m_session.waitingForAnswer()) return kBusyText;
    m_session.sequencer().remoteCommand(code);
    return QString();
  });
}

qint64 PhoneRemote::now() const {
  // setClock can replace the steady clock, for example in tests.
  if (m_now) return m_now();
  return QDeadlineTimer::current().deadline();  // the steady clock, in ms
}

void PhoneRemote::load() {
  const auto lines = textfile::readLines(m_session.dataPath(kFileName));
  // With no file, the defaults stay: off, on kDefaultPort.
  if (!lines) return;
  for (const QString& line : *lines) {
    // Only the first '=' splits a line, and keys ignore case and blanks. For example, "Port =
    // 9000" sets the port to 9000. A port outside 1..65535 or not a number keeps the default.
    const QString key = line.section(QLatin1Char('='), 0, 0).trimmed().toLower();
    const QString value = line.section(QLatin1Char('='), 1).trimmed();
    // Only the exact value "1" turns the remote on. Any other value turns it off.
    if (key == QLatin1String("enabled")) m_enabled = value == QLatin1String("1");
    if (key == QLatin1String("port")) {
      bool ok = false;
      const int port = value.toInt(&ok);
      if (ok && port >= 1 && port <= 65535) m_port = static_cast<quint16>(port);
    }
  }
}

void PhoneRemote::save() const {
  const QString path = m_session.dataPath(kFileName);
  if (!textfile::writeLines(path, {QStringLiteral("enabled=") + (m_enabled ? "1" : "0"),
                                   QStringLiteral("port=") + QString::number(m_port)}))
    m_dialogs.inform(QStringLiteral("Cannot write %1. File locked, disk full or no permission to write.")
                         .arg(kFileName));
}

QString PhoneRemote::cannotListenMessage(quint16 port, const QString& reason) {
  return QStringLiteral("The phone remote cannot listen on port %1: %2\n\n"
                        "Another program may be using the port. Choose another one with "
                        "Options, \"Phone Remote Port...\".")
      .arg(port)
      .arg(reason);
}

bool PhoneRemote::listenAt(const QHostAddress& address, quint16 port, bool report) {
  if (!m_server.listen(address, port)) {
    if (report) m_dialogs.inform(cannotListenMessage(port, m_server.errorString()), QString(), Dialogs::Icon::Warning);
    // The signal is emitted even on failure, so listeners can update their view of the state.
    Q_EMIT changed();
    return false;
  }
  // A phone that connects gets the whole state at once.
  m_lastCore = {};
  refresh();
  Q_EMIT changed();
  return true;
}

void PhoneRemote::start() {
  if (m_enabled) listenAt(m_bindAddress, m_port, true);
}

void PhoneRemote::startAt(const QHostAddress& address, quint16 port) {
  m_bindAddress = address;
  listenAt(address, port, true);
}

bool PhoneRemote::setOn(bool on) {
  if (!on) {
    m_server.close();
    m_enabled = false;
    save();
    Q_EMIT changed();
    return true;
  }
  // An already running server is left as it is. The setting is saved either way, so a failed start
  // is saved as off.
  const bool ok = isOn() || listenAt(m_bindAddress, m_port, true);
  m_enabled = ok;
  save();
  return ok;
}

bool PhoneRemote::setPort(int port) {
  if (port < 1 || port > 65535) return false;
  const quint16 old = m_port;
  m_port = static_cast<quint16>(port);
  // The server is restarted only when it is running on a different port. When the remote is off,
  // the new port is just saved.
  if (isOn() && m_server.port() != m_port) {
    m_server.close();
    if (!listenAt(m_bindAddress, m_port, true)) {
      // The phones keep the port they had.
      m_port = old;
      // The fallback is silent, because the failure was already reported. If the old port is also
      // lost, the remote is turned off.
      if (!listenAt(m_bindAddress, m_port, false)) m_enabled = false;
      save();
      return false;
    }
  }
  save();
  return true;
}

void PhoneRemote::renewCode() {
  m_code.renew();
  m_server.dropPairedRemotes();
  Q_EMIT changed();
}

QHostAddress PhoneRemote::lanAddress() {
  // The address a phone on the same network reaches: an IPv4 address of an
  // interface that is up, preferring Wi-Fi, then wired; bridges of virtual
  // machines and containers, tunnels and the loopback come last.
  QHostAddress best = QHostAddress::LocalHost;
  int bestRank = 99;
  for (const QNetworkInterface& net : QNetworkInterface::allInterfaces()) {
    const auto flags = net.flags();
    if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
        (flags & QNetworkInterface::IsLoopBack))
      continue;
    const QString name = net.name();
    const bool virtualOne = (flags & QNetworkInterface::IsPointToPoint) ||
                            net.type() == QNetworkInterface::Virtual || name.startsWith(QLatin1String("docker")) ||
                            name.startsWith(QLatin1String("virbr")) || name.startsWith(QLatin1String("veth")) ||
                            name.startsWith(QLatin1String("br-")) || name.startsWith(QLatin1String("tun")) ||
                            name.startsWith(QLatin1String("wg"));
    // Rank 0 is Wi-Fi, 1 is any other real interface, 3 is virtual. The start value of 99 means
    // any qualifying interface beats the localhost fallback.
    const int rank = virtualOne ? 3 : net.type() == QNetworkInterface::Wifi ? 0 : 1;
    // Only a strictly better rank replaces the current choice, so the first interface found at a
    // rank wins. An interface with no IPv4 entry leaves the choice unchanged.
    if (rank >= bestRank) continue;
    for (const QNetworkAddressEntry& entry : net.addressEntries())
      if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
        best = entry.ip();
        bestRank = rank;
        break;
      }
  }
  return best;
}

QString PhoneRemote::baseUrl() const {
  if (!isOn()) return {};
  QHostAddress host = m_server.address();
  // A wildcard bind cannot be typed into a phone, so it is replaced with a concrete LAN address.
  if (host == QHostAddress::Any || host == QHostAddress::AnyIPv4 || host == QHostAddress::AnyIPv6)
    host = lanAddress();
  const QString text = host.protocol() == QAbstractSocket::IPv6Protocol
                           ? QLatin1Char('[') + host.toString() + QLatin1Char(']')
                           : host.toString();
  return QStringLiteral("http://%1:%2/").arg(text).arg(m_server.port());
}

QString PhoneRemote::displayUrl() const {
  const QString base = baseUrl();
  return base.isEmpty() ? QString() : base + QStringLiteral("display");
}

QString PhoneRemote::remoteUrl() const {
  const QString base = baseUrl();
  // The code goes in the fragment, which browsers do not send in the HTTP request. The page script
  // reads it from there.
  return base.isEmpty() ? QString() : base + QStringLiteral("remote#code=") + m_code.code();
}

void PhoneRemote::scheduleRefresh() {
  // Changes that come together go out together, once the event that made
  // them is over.
  // A tick held back for its interval does not hold back a change.
  if (isOn() && (!m_refreshTimer.isActive() || m_refreshTimer.interval() > 0)) m_refreshTimer.start(0);
}

void PhoneRemote::refresh() {
  if (!isOn()) return;
  const QJsonObject state =
      remote_state::state(m_session.secondMonitor().content(), remote_state::playerState(m_session));
  const QJsonObject core = remote_state::withoutTick(state);
  const QJsonObject tick = remote_state::tick(state);
  const qint64 t = now();
  // A change in the core sends the whole state, tick included. So the tick is recorded as sent
  // too, and the tick interval restarts.
  if (core != m_lastCore) {
    m_lastCore = core;
    m_lastTick = tick;
    m_lastTickSent = t;
    m_server.publishState(QJsonDocument(state).toJson(QJsonDocument::Compact));
    return;
  }
  if (tick == m_lastTick) return;
  // For example, if the last tick went at t=1000 and a new one is ready at t=1040, the timer is
  // set for 60 ms and the tick is sent at t=1100.
  if (t - m_lastTickSent < kTickIntervalMs) {
    m_refreshTimer.start(static_cast<int>(kTickIntervalMs - (t - m_lastTickSent)));
    return;
  }
  m_lastTick = tick;
  m_lastTickSent = t;
  m_server.publishTick(QJsonDocument(tick).toJson(QJsonDocument::Compact));
}

}  // namespace kestra
