#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "support/TempDir.h"

class QNetworkAccessManager;

namespace kestra::test {

// A headless Chromium driven through Debian's chromedriver over the W3C
// WebDriver HTTP protocol. The driver listens on a free loopback port and
// every request goes to 127.0.0.1 without a proxy; each call waits for its
// answer (with a timeout) in a local event loop. Nothing is downloaded: when
// the browser or the driver is not installed, unavailable() says so.
class WebDriver {
 public:
  static constexpr const char* kChromium = "/usr/bin/chromium";
  static constexpr const char* kDriver = "/usr/bin/chromedriver";

  // Why no browser can be driven on this machine; "" when one can.
  static QString unavailable();

  WebDriver();
  // Deletes the session and ends the driver.
  ~WebDriver();
  WebDriver(const WebDriver&) = delete;
  WebDriver& operator=(const WebDriver&) = delete;

  // Starts the driver and opens a browser session; false with error() set.
  bool start();
  // The last failure (the driver's error and message, or a timeout).
  const QString& error() const { return m_error; }

  bool navigate(const QString& url);
  QString currentUrl();
  // The WebDriver reference of the first element matching `css`; "" when
  // none does.
  QString find(const QString& css);
  QStringList findAll(const QString& css);
  // The element's rendered text ("" when it is hidden).
  QString text(const QString& element);
  bool displayed(const QString& element);
  bool click(const QString& element);
  bool sendKeys(const QString& element, const QString& keys);
  // A synchronous script: its return value (null on failure).
  QJsonValue execute(const QString& script, const QJsonArray& args = {});

  // Browser tabs: the current one's handle, a new tab's, switching.
  QString windowHandle();
  QString newTab();
  bool switchTo(const QString& handle);

  // The first element matching `css`: its rendered text; a null string when
  // there is none.
  QString textOf(const QString& css);

  bool deleteSession();
  void quit();

  // Polls `ok` every 50 ms until it holds or `ms` pass.
  static bool waitUntil(const std::function<bool()>& ok, int ms = 30000);

 private:
  struct Reply {
    bool ok = false;
    QJsonValue value;
  };
  Reply call(const QByteArray& verb, const QString& path, const QJsonObject& body = {},
             int timeoutMs = 30000);
  Reply sessionCall(const QByteArray& verb, const QString& path, const QJsonObject& body = {},
                    int timeoutMs = 30000);
  bool launchDriver();

  TempDir m_profile;
  QProcess m_driver;
  std::unique_ptr<QNetworkAccessManager> m_network;
  int m_port = 0;
  QString m_session;
  QString m_error;
};

}  // namespace kestra::test
