#include "support/WebDriver.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

namespace kestra::test {
namespace {

// The key under which W3C WebDriver names an element reference.
const QString kElementKey = QStringLiteral("element-6066-11e4-a52e-4f735466cecf");

// A loopback port free at this moment, or 0.
int freeLoopbackPort() {
  // Port 0 lets the system pick a free port. The server closes when probe goes out of scope, which
  // frees the port but lets another process take it before the driver binds.
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

// Anything without the W3C element key gives an empty string.
QString elementRef(const QJsonValue& v) { return v.toObject().value(kElementKey).toString(); }

}  // namespace

QString WebDriver::unavailable() {
  // The browser is checked first, then the driver; the message names the first one that is not an
  // executable file.
  for (const char* path : {kChromium, kDriver})
    if (!QFileInfo(QString::fromLatin1(path)).isExecutable())
      return QStringLiteral("%1 is not installed (Debian packages chromium, chromium-driver)")
          .arg(QString::fromLatin1(path));
  return {};
}

WebDriver::WebDriver() : m_network(std::make_unique<QNetworkAccessManager>()) {
  // Straight to the loopback driver, whatever proxy the environment names.
  m_network->setProxy(QNetworkProxy::NoProxy);
  // Merged channels let readAll in launchDriver put both of the driver's output streams into the
  // error message.
  m_driver.setProcessChannelMode(QProcess::MergedChannels);
}

WebDriver::~WebDriver() { quit(); }

bool WebDriver::launchDriver() {
  // The port may be taken between the probe and the driver's start: a few
  // tries on fresh ports.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // A new port on each attempt. A missing port or a process that does not start ends the
    // attempts at once; only a driver that never becomes ready is retried.
    m_port = freeLoopbackPort();
    if (m_port == 0) {
      m_error = QStringLiteral("no free loopback port");
      return false;
    }
    m_driver.start(QString::fromLatin1(kDriver), {QStringLiteral("--port=%1").arg(m_port),
                                                  QStringLiteral("--log-level=WARNING")});
    if (!m_driver.waitForStarted(10000)) {
      m_error = QStringLiteral("chromedriver did not start: ") + m_driver.errorString();
      return false;
    }
    const bool ready = waitUntil(
        [&] {
          // A driver that has exited ends the wait early; the state check after the wait tells
          // this apart from readiness.
          if (m_driver.state() != QProcess::Running) return true;
          // Each poll gets 2 s, so one stuck request cannot use up the 20 s wait.
          const Reply r = call("GET", QStringLiteral("/status"), {}, 2000);
          return r.ok && r.value.toObject().value(QStringLiteral("ready")).toBool();
        },
        20000);
    if (ready && m_driver.state() == QProcess::Running) return true;
    m_error = QStringLiteral("chromedriver on port %1 did not become ready: %2")
                  .arg(m_port)
                  .arg(QString::fromLocal8Bit(m_driver.readAll()));
    // The driver is stopped before the next attempt, so a later attempt starts with no driver
    // running.
    m_driver.kill();
    m_driver.waitForFinished(5000);
  }
  return false;
}

bool WebDriver::start() {
  // Running this first means a missing binary gives the install message rather than a process
  // error.
  if (const QString why = unavailable(); !why.isEmpty()) {
    m_error = why;
    return false;
  }
  if (!launchDriver()) return false;
  const QJsonArray args = {
      QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"),
      QStringLiteral("--disable-gpu"), QStringLiteral("--disable-dev-shm-usage"),
      QStringLiteral("--window-size=360,740"),
      QStringLiteral("--user-data-dir=") + m_profile.file(QStringLiteral("profile")),
      // Nothing leaves the machine: no background services, every name but
      // the loopback address unresolvable, any other host sent to a closed
      // loopback port (loopback itself always bypasses the proxy).
      QStringLiteral("--no-first-run"), QStringLiteral("--no-default-browser-check"),
      QStringLiteral("--disable-background-networking"),
      QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
      QStringLiteral("--disable-extensions"),
      QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1"),
      QStringLiteral("--proxy-server=http://127.0.0.1:9")};
  // A desktop window is at least 500 px wide: the phone's 360 px come from
  // the driver's device emulation.
  const QJsonObject phone = {
      {QStringLiteral("deviceMetrics"), QJsonObject{{QStringLiteral("width"), 360},
                                                    {QStringLiteral("height"), 740},
                                                    {QStringLiteral("pixelRatio"), 2}}}};
  const QJsonObject chrome = {{QStringLiteral("binary"), QString::fromLatin1(kChromium)},
                              {QStringLiteral("args"), args},
                              {QStringLiteral("mobileEmulation"), phone}};
  // alwaysMatch carries the Chrome options (binary, arguments, emulation) that the new session
  // must use.
  const QJsonObject capabilities = {
      {QStringLiteral("alwaysMatch"), QJsonObject{{QStringLiteral("goog:chromeOptions"), chrome}}}};
  // Opening the session starts the browser, so it is allowed 60 s instead of the default 30 s.
  const Reply r = call("POST", QStringLiteral("/session"),
                       {{QStringLiteral("capabilities"), capabilities}}, 60000);
  // call has already set m_error.
  if (!r.ok) return false;
  m_session = r.value.toObject().value(QStringLiteral("sessionId")).toString();
  // A 200 reply without a sessionId still counts as a failure.
  if (m_session.isEmpty()) m_error = QStringLiteral("the driver gave no session id");
  return !m_session.isEmpty();
}

WebDriver::Reply WebDriver::call(const QByteArray& verb, const QString& path,
                                 const QJsonObject& body, int timeoutMs) {
  QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)));
  request.setHeader(QNetworkRequest::ContentTypeHeader,
                    QStringLiteral("application/json; charset=utf-8"));
  // Only POST carries a body; GET and DELETE send an empty payload even when body is given.
  const QByteArray payload =
      verb == "POST" ? QJsonDocument(body).toJson(QJsonDocument::Compact) : QByteArray();
  QNetworkReply* reply = m_network->sendCustomRequest(request, verb, payload);
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  // The loop ends on whichever comes first, finished or timeout. exec is skipped when the reply
  // has already finished, because finished would not be emitted again.
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(timeoutMs);
  if (!reply->isFinished()) loop.exec();
  Reply result;
  // Still unfinished means the timer fired: the request is aborted and the result stays {false,
  // null}.
  if (!reply->isFinished()) {
    reply->abort();
    m_error = QStringLiteral("%1 %2: no answer within %3 ms")
                  .arg(QString::fromLatin1(verb), path)
                  .arg(timeoutMs);
  } else {
    // A body that is not a JSON object gives an undefined value.
    const QJsonValue value =
        QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("value"));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Only status 200 counts as success; a connection that never reached HTTP reads as status 0
    // and lands in the error branch.
    if (status == 200) {
      result = {true, value};
    } else {
      // W3C errors: {"value": {"error": "no such element", "message": ...}}.
      const QJsonObject e = value.toObject();
      // Only the message's first line is kept; when it is empty, the network error text is used
      // instead.
      const QString message =
          e.value(QStringLiteral("message")).toString().section(QLatin1Char('\n'), 0, 0);
      m_error = QStringLiteral("%1 %2: %3 %4 %5")
                    .arg(QString::fromLatin1(verb), path)
                    .arg(status)
                    .arg(e.value(QStringLiteral("error")).toString(),
                         message.isEmpty() ? reply->errorString() : message);
    }
  }
  reply->deleteLater();
  return result;
}

WebDriver::Reply WebDriver::sessionCall(const QByteArray& verb, const QString& path,
                                        const QJsonObject& body, int timeoutMs) {
  // With no session, nothing is sent and the default Reply (ok false, null value) comes back.
  if (m_session.isEmpty()) {
    m_error = QStringLiteral("no browser session");
    return {};
  }
  // For example "/url" becomes "/session/<id>/url"; an empty path addresses the session itself,
  // which deleteSession relies on.
  return call(verb, QStringLiteral("/session/") + m_session + path, body, timeoutMs);
}

bool WebDriver::navigate(const QString& url) {
  return sessionCall("POST", QStringLiteral("/url"), {{QStringLiteral("url"), url}}, 60000).ok;
}

QString WebDriver::currentUrl() {
  return sessionCall("GET", QStringLiteral("/url")).value.toString();
}

QString WebDriver::find(const QString& css) {
  const Reply r = sessionCall(
      "POST", QStringLiteral("/element"),
      {{QStringLiteral("using"), QStringLiteral("css selector")}, {QStringLiteral("value"), css}});
  return r.ok ? elementRef(r.value) : QString();
}

QStringList WebDriver::findAll(const QString& css) {
  const Reply r = sessionCall(
      "POST", QStringLiteral("/elements"),
      {{QStringLiteral("using"), QStringLiteral("css selector")}, {QStringLiteral("value"), css}});
  QStringList refs;
  // A failed call has a null value, so it yields an empty list just like no match; error() tells
  // them apart.
  for (const QJsonValue& v : r.value.toArray()) refs << elementRef(v);
  return refs;
}

QString WebDriver::text(const QString& element) {
  return sessionCall("GET", QStringLiteral("/element/%1/text").arg(element)).value.toString();
}

bool WebDriver::displayed(const QString& element) {
  return sessionCall("GET", QStringLiteral("/element/%1/displayed").arg(element)).value.toBool();
}

bool WebDriver::click(const QString& element) {
  return sessionCall("POST", QStringLiteral("/element/%1/click").arg(element)).ok;
}

bool WebDriver::sendKeys(const QString& element, const QString& keys) {
  return sessionCall("POST", QStringLiteral("/element/%1/value").arg(element),
                     {{QStringLiteral("text"), keys}})
      .ok;
}

QJsonValue WebDriver::execute(const QString& script, const QJsonArray& args) {
  return sessionCall("POST", QStringLiteral("/execute/sync"),
                     {{QStringLiteral("script"), script}, {QStringLiteral("args"), args}})
      .value;
}

QString WebDriver::windowHandle() {
  return sessionCall("GET", QStringLiteral("/window")).value.toString();
}

// Returns the new tab's handle but stays on the current tab; switchTo is needed to use the new
// one.
QString WebDriver::newTab() {
  return sessionCall("POST", QStringLiteral("/window/new"),
                     {{QStringLiteral("type"), QStringLiteral("tab")}})
      .value.toObject()
      .value(QStringLiteral("handle"))
      .toString();
}

bool WebDriver::switchTo(const QString& handle) {
  return sessionCall("POST", QStringLiteral("/window"), {{QStringLiteral("handle"), handle}}).ok;
}

QString WebDriver::textOf(const QString& css) {
  const QString element = find(css);
  return element.isEmpty() ? QString() : text(element);
}

bool WebDriver::deleteSession() {
  // Having no session counts as success.
  if (m_session.isEmpty()) return true;
  const bool ok = sessionCall("DELETE", QString(), {}, 20000).ok;
  // Cleared even when DELETE fails, so later session calls fail without sending anything.
  m_session.clear();
  return ok;
}

void WebDriver::quit() {
  // Does nothing once the driver has stopped, so calling quit and then destroying the object stops
  // the driver only once.
  if (m_driver.state() == QProcess::NotRunning) return;
  deleteSession();
  // The driver gets 5 s to exit on terminate before it is killed.
  m_driver.terminate();
  if (!m_driver.waitForFinished(5000)) {
    m_driver.kill();
    m_driver.waitForFinished(5000);
  }
}

bool WebDriver::waitUntil(const std::function<bool()>& ok, int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    if (ok()) return true;
    QThread::msleep(50);
  }
  // One last check after the deadline, so a condition that became true during the final sleep
  // still counts; with ms at 0, ok runs exactly once.
  return ok();
}

}  // namespace kestra::test
