#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "support/PlayerProcess.h"
#include "support/WebDriver.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// The page's connection state as its script keeps it on the body.
QString connection(WebDriver& browser) {
  return browser
      .execute(
          QStringLiteral("return document.body ? document.body.dataset.connection || '' : '';"))
      .toString();
}

bool shown(WebDriver& browser, const QString& css) {
  const QString element = browser.find(css);
  return !element.isEmpty() && browser.displayed(element);
}

// Opens a socket to the remote endpoint from the page, sends `first` and
// collects what comes back until the server closes it.
const char* const kSocketProbe = R"(
  const probe = {messages: [], closed: false};
  window.kestraProbe = probe;
  const ws = new WebSocket(location.origin.replace(/^http/, 'ws') + '/ws/remote');
  ws.onopen = () => ws.send(arguments[0]);
  ws.onmessage = (e) => probe.messages.push(e.data);
  ws.onclose = () => { probe.closed = true; };
)";

std::string report(WebDriver& browser, PlayerProcess& player) {
  return "browser: " + browser.error().toStdString() +
         "\nurl: " + browser.currentUrl().toStdString() +
         "\nconnection: " + connection(browser).toStdString() + "\nstatus:\n" + player.lastStatus();
}

}  // namespace

// The test's own browser driver against a page of its own: a failure here
// is the machine's browser, not the program.
TEST(RemoteBrowserBinary, DriverRunsAHeadlessPage) {
  if (const QString why = WebDriver::unavailable(); !why.isEmpty())
    GTEST_SKIP() << why.toStdString();
  WebDriver browser;
  ASSERT_TRUE(browser.start()) << browser.error().toStdString();
  ASSERT_TRUE(browser.navigate(QStringLiteral(
      "data:text/html,<meta name=viewport content=\"width=device-width\"><input id=dance><button "
      "id=go>Go</button><p id=out></p>"
      "<script>go.onclick = () => { out.textContent = dance.value.toUpperCase(); };</script>")))
      << browser.error().toStdString();
  ASSERT_TRUE(browser.sendKeys(browser.find(QStringLiteral("#dance")), QStringLiteral("hambo")))
      << browser.error().toStdString();
  ASSERT_TRUE(browser.click(browser.find(QStringLiteral("#go")))) << browser.error().toStdString();
  EXPECT_EQ(browser.textOf(QStringLiteral("#out")), QStringLiteral("HAMBO"));
  EXPECT_EQ(browser.execute(QStringLiteral("return window.innerWidth;")).toInt(), 360);
  EXPECT_TRUE(browser.find(QStringLiteral("#missing")).isEmpty());
}

// The phone pages in a real headless browser against the real program: the
// display shows the playing dance and follows Next; the remote refuses a
// phone without the pairing code, and with it Next advances the sequence
// and Pause pauses.
TEST(RemoteBrowserBinary, DisplayFollowsAndRemoteNeedsThePairingCode) {
  if (const QString why = WebDriver::unavailable(); !why.isEmpty())
    GTEST_SKIP() << why.toStdString();
  TempDir dir;
  // Dances of a minute: nothing moves on by itself while the browser loads.
  makeCollection(dir, 60);
  PlayerProcess player(
      dir,
      {"choose Ann", "queue Dance 1", "queue Dance 2", "queue Dance 3", "queue Dance 4", "play"},
      {"--remote-listen", "127.0.0.1:0"});
  ASSERT_TRUE(player.waitForValue("now playing", "Dance 1")) << player.lastStatus();
  ASSERT_TRUE(player.waitFor("remote", [](const QString& v) {
    return v.startsWith("http://127.0.0.1:");
  })) << player.lastStatus();
  const QString base = player.value("remote");
  ASSERT_TRUE(player.waitFor("pairing", [](const QString& v) { return v.size() == 8; }))
      << player.lastStatus();
  const QString code = player.value("pairing");

  WebDriver browser;
  ASSERT_TRUE(browser.start()) << browser.error().toStdString();

  // The display: the dance now playing, the programmer, what comes next.
  ASSERT_TRUE(browser.navigate(base + "display")) << browser.error().toStdString();
  const QString displayTab = browser.windowHandle();
  ASSERT_TRUE(WebDriver::waitUntil([&] { return browser.textOf("#now-playing") == "Dance 1"; }))
      << report(browser, player);
  EXPECT_EQ(connection(browser), "connected");
  EXPECT_TRUE(browser.textOf("#title").contains("Programmer is: Ann"))
      << browser.textOf("#title").toStdString();
  EXPECT_TRUE(browser.textOf("#up-next li").startsWith("Dance 2"))
      << browser.textOf("#up-next").toStdString();

  // The remote without a code: refused, the form instead of the buttons.
  const QString remoteTab = browser.newTab();
  ASSERT_TRUE(browser.switchTo(remoteTab)) << browser.error().toStdString();
  ASSERT_TRUE(browser.navigate(base + "remote")) << browser.error().toStdString();
  EXPECT_TRUE(WebDriver::waitUntil([&] { return shown(browser, "#pair-form"); }))
      << report(browser, player);
  EXPECT_FALSE(shown(browser, "#controls"));
  EXPECT_FALSE(browser.textOf("#pair-message").isEmpty());
  // The hidden Next cannot be clicked; should it be, the sequence must
  // still not move (checked below: the paired Next brings Dance 2, not 3).
  browser.click(browser.find("#next"));
  // A socket that sends a command without pairing is refused and closed.
  browser.execute(kSocketProbe, {QStringLiteral(R"({"type":"command","code":"4"})")});
  ASSERT_TRUE(WebDriver::waitUntil([&] {
    return browser.execute("return window.kestraProbe.closed;").toBool();
  })) << report(browser, player);
  const QJsonArray answers = browser.execute("return window.kestraProbe.messages;").toArray();
  ASSERT_FALSE(answers.isEmpty());
  const QJsonObject refusal = QJsonDocument::fromJson(answers.first().toString().toUtf8()).object();
  EXPECT_EQ(refusal.value("type").toString(), "refused");
  EXPECT_EQ(refusal.value("reason").toString(), "no-code");
  EXPECT_EQ(answers.size(), 1) << "a refused socket gets nothing more";
  // A wrong code typed in the form: refused with another reason, the form
  // stays. ("O" is never in a code.)
  const QString noCodeText = browser.textOf("#pair-message");
  ASSERT_TRUE(browser.sendKeys(browser.find("#pair-code"), "WRONG234"))
      << browser.error().toStdString();
  ASSERT_TRUE(browser.click(browser.find("#pair-button"))) << browser.error().toStdString();
  EXPECT_TRUE(WebDriver::waitUntil([&] {
    const QString why = browser.textOf("#pair-message");
    return !why.isEmpty() && why != noCodeText && connection(browser) == "refused";
  })) << report(browser, player);
  EXPECT_TRUE(shown(browser, "#pair-form"));
  EXPECT_FALSE(shown(browser, "#controls"));
  ASSERT_TRUE(player.waitForValue("now playing", "Dance 1")) << player.lastStatus();

  // With the code from the main window (as the QR code carries it): paired,
  // the code leaves the address bar, the buttons drive the sequence. From
  // the refused page the address with the code only changes its fragment,
  // as when the phone scans the code with the page still open.
  ASSERT_TRUE(browser.navigate(base + "remote#code=" + code)) << browser.error().toStdString();
  ASSERT_TRUE(WebDriver::waitUntil([&] {
    return connection(browser) == "paired" && shown(browser, "#controls");
  })) << report(browser, player);
  EXPECT_FALSE(browser.currentUrl().contains(code));
  EXPECT_FALSE(shown(browser, "#pair-form"));
  EXPECT_TRUE(WebDriver::waitUntil([&] { return browser.textOf("#now-playing") == "Dance 1"; }))
      << report(browser, player);
  ASSERT_TRUE(browser.click(browser.find("#next"))) << browser.error().toStdString();
  ASSERT_TRUE(player.waitForValue("now playing", "Dance 2")) << player.lastStatus();
  EXPECT_TRUE(player.value("played").contains("Dance 1")) << player.lastStatus();
  EXPECT_TRUE(WebDriver::waitUntil([&] { return browser.textOf("#now-playing") == "Dance 2"; }))
      << report(browser, player);

  // The display, open all along, followed.
  ASSERT_TRUE(browser.switchTo(displayTab)) << browser.error().toStdString();
  EXPECT_TRUE(WebDriver::waitUntil([&] { return browser.textOf("#now-playing") == "Dance 2"; }))
      << report(browser, player);
  EXPECT_TRUE(browser.textOf("#up-next li").startsWith("Dance 3"))
      << browser.textOf("#up-next").toStdString();

  // Pause: the remote says so and the dance stands still.
  ASSERT_TRUE(browser.switchTo(remoteTab)) << browser.error().toStdString();
  ASSERT_TRUE(WebDriver::waitUntil([&] { return browser.textOf("#status").contains("Playing"); }))
      << report(browser, player);
  ASSERT_TRUE(browser.click(browser.find("#pause"))) << browser.error().toStdString();
  ASSERT_TRUE(WebDriver::waitUntil([&] { return browser.textOf("#status").contains("Paused"); }))
      << report(browser, player);
  ASSERT_TRUE(player.waitForValue("playback", "Paused")) << player.lastStatus();
  EXPECT_EQ(player.value("now playing"), "Dance 2");
}
