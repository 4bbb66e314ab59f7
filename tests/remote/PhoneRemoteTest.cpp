/*
 * Exercises PhoneRemote end to end: a music session with three known titles, the WebSocket server
 * on the loopback, and phones connected as displays or as the paired remote. The Rig gives the
 * remote a clock it controls, so tick throttling is tested by moving that clock and calling
 * refresh directly rather than waiting on timers. Phones keep every JSON message they receive and
 * wait up to five seconds for one that matches. Commands go out as the numeric codes the remote
 * accepts, and each test checks both what the sequencer did and what the phones were told.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>

#include "core/TextFile.h"
#include "remote/PhoneRemote.h"
#include "support/MusicSessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Rig : MusicSessionRig {
  Rig() : MusicSessionRig({"Alunelul", "Bavno", "Ciuleandra"}) {
    player.defaultLength = 180;
    // The remote reads time from the rig's clock field, so each test decides how many milliseconds
    // pass between refreshes.
    remote.setClock([this] { return clock; });
    remote.setBindAddress(QHostAddress::LocalHost);
  }
  void queue(std::initializer_list<const char*> texts) {
    for (const char* t : texts) session.queue().append(t, 1);
  }
  // What the phones are sent is what the timers send; here at once.
  void flush() { remote.refresh(); }
  // The port comes from the running server, since the tests start it on port 0.
  QString url(const char* path) { return QString("ws://127.0.0.1:%1%2").arg(remote.server().port()).arg(path); }

  // The base class is built first, so session and dialogs exist when the remote takes them. clock
  // is declared after remote but is only read later, through the lambda, when the remote asks for
  // the time.
  PhoneRemote remote{session, dialogs};
  qint64 clock = 0;
};

struct Phone {
  explicit Phone(const QString& url) {
    // Each text frame is parsed and kept in arrival order. A frame that is not a JSON object is
    // kept as an empty object.
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
      messages.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    socket.open(QUrl(url));
  }
  // Waits up to five seconds for the handshake to finish.
  bool connected() { return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000); }
  // Waits for a message satisfying `ok` among those from `from` on.
  QJsonObject waitFor(const std::function<bool(const QJsonObject&)>& ok, std::size_t from = 0) {
    QJsonObject found;
    // Every poll rescans all kept messages from `from` on, so a message that came before the call
    // still counts. On timeout the result is an empty object, which the tests check with isEmpty.
    QTest::qWaitFor([&] {
      for (std::size_t i = from; i < messages.size(); ++i)
        if (ok(messages[i])) {
          found = messages[i];
          return true;
        }
      return false;
    }, 5000);
    return found;
  }
  QWebSocket socket;
  std::vector<QJsonObject> messages;
};

bool stateWith(const QJsonObject& m, const QString& bigText) {
  // Matches a state message showing the given title, used to wait until a phone has reached that
  // title.
  return m["type"] == "state" && m["bigText"] == bigText;
}

}  // namespace

TEST(PhoneRemote, PhonesFollowTheSequenceAndDriveIt) {
  Rig rig;
  rig.queue({"Alunelul", "Bavno", "Ciuleandra"});
  // Port 0 lets the system choose, and the base URL then carries the port actually bound.
  rig.remote.startAt(QHostAddress::LocalHost, 0);
  ASSERT_TRUE(rig.remote.isOn());
  EXPECT_EQ(rig.remote.baseUrl(), QString("http://127.0.0.1:%1/").arg(rig.remote.server().port()));
  // The pairing code sits in the URL fragment after "#code=".
  EXPECT_EQ(rig.remote.remoteUrl(), rig.remote.baseUrl() + "remote#code=" + rig.remote.pairingCode().code());

  Phone display(rig.url("/ws/display"));
  ASSERT_TRUE(display.connected());
  // A display is sent the state as soon as it connects, before anything has been played.
  const QJsonObject first = display.waitFor([](const QJsonObject& m) { return m["type"] == "state"; });
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(first["status"].toString(), "Stopped");
  const QJsonArray upNext = first["upNext"].toArray();
  // All three queued titles are listed as coming up, in queue order.
  ASSERT_EQ(upNext.size(), 3);
  EXPECT_EQ(upNext[0]["text"].toString(), "Alunelul");

  // The programmer's phone pairs and presses Play, then Next, then Pause:
  // the sequencer does what the display's keys make it do.
  Phone remote(rig.url("/ws/remote"));
  ASSERT_TRUE(remote.connected());
  remote.socket.sendTextMessage(
      QString(R"({"type":"pair","code":"%1"})").arg(rig.remote.pairingCode().code()));
  ASSERT_FALSE(remote.waitFor([](const QJsonObject& m) { return m["type"] == "paired"; }).isEmpty());
  // Code "1" plays. The display then shows the first title, with the second at the head of upNext.
  remote.socket.sendTextMessage(R"({"type":"command","code":"1"})");
  const QJsonObject playing = display.waitFor([](const QJsonObject& m) { return stateWith(m, "Alunelul"); });
  ASSERT_FALSE(playing.isEmpty());
  // The sequencer itself is playing the title, not only the message sent out.
  EXPECT_EQ(rig.seq().nowPlaying(), "Alunelul");
  EXPECT_EQ(playing["status"].toString(), "Playing");
  EXPECT_EQ(playing["heading"].toString(), "Now Playing:");
  EXPECT_EQ(playing["upNext"].toArray()[0].toObject()["text"].toString(), "Bavno");

  // Code "4" moves to the next title, and the one left behind heads the previous list.
  remote.socket.sendTextMessage(R"({"type":"command","code":"4"})");
  const QJsonObject next = display.waitFor([](const QJsonObject& m) { return stateWith(m, "Bavno"); });
  ASSERT_FALSE(next.isEmpty());
  EXPECT_EQ(next["previous"].toArray()[0].toObject()["text"].toString(), "Alunelul");
  // The remote sees it as well.
  EXPECT_FALSE(remote.waitFor([](const QJsonObject& m) { return stateWith(m, "Bavno"); }).isEmpty());

  // Searching only from here makes sure the Paused state found was sent after code "8".
  const std::size_t before = display.messages.size();
  remote.socket.sendTextMessage(R"({"type":"command","code":"8"})");
  const QJsonObject paused = display.waitFor(
      [](const QJsonObject& m) { return m["status"] == "Paused"; }, before);
  ASSERT_FALSE(paused.isEmpty());
  // The sequencer's own pause caption has switched to its un-pause form.
  EXPECT_EQ(rig.seq().view().pauseCaption, "Un- Pause");

  // Tempo: faster twice, then reset.
  remote.socket.sendTextMessage(R"({"type":"command","code":"7"})");
  remote.socket.sendTextMessage(R"({"type":"command","code":"7"})");
  // Two "7" presses take the tempo slider above 0, and one "5" brings it back to exactly 0.
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.session.playbackControls().tempoSlider() > 0; }, 5000));
  remote.socket.sendTextMessage(R"({"type":"command","code":"5"})");
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.session.playbackControls().tempoSlider() == 0; }, 5000));
}

TEST(PhoneRemote, ProgressGoesOutAsTicksAtMostEvery100Ms) {
  Rig rig;
  rig.queue({"Alunelul", "Bavno"});
  rig.remote.startAt(QHostAddress::LocalHost, 0);
  // Play is pressed on the sequencer directly, so the display joins mid-track and its first state
  // already shows the playing title.
  rig.seq().playPressed();
  Phone display(rig.url("/ws/display"));
  ASSERT_TRUE(display.connected());
  ASSERT_FALSE(display.waitFor([](const QJsonObject& m) { return stateWith(m, "Alunelul"); }).isEmpty());
  const auto ticks = [&] {
    return std::count_if(display.messages.begin(), display.messages.end(),
                         [](const QJsonObject& m) { return m["type"] == "tick"; });
  };

  // One second after the start at 0, the first tick is not held back; position 390 is expected to
  // read as progress 0.1.
  rig.clock += 1000;
  rig.session.playbackControls().setProgressPosition(390);
  rig.flush();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks() == 1; }, 5000));
  EXPECT_DOUBLE_EQ(display.messages.back()["progress"].toDouble(), 0.1);

  // 40 ms later: held back; the refresh timer will send it.
  rig.clock += 40;
  rig.session.playbackControls().setProgressPosition(780);
  rig.flush();
  // The timer waits out the rest of the 100 ms interval: 100 − 40 = 60 ms.
  EXPECT_TRUE(rig.remote.refreshTimer().isActive());
  EXPECT_EQ(rig.remote.refreshTimer().interval(), 60);
  // Moving the clock on those 60 ms and refreshing by hand stands in for the timer firing.
  rig.clock += 60;
  rig.flush();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks() == 2; }, 5000));
  EXPECT_DOUBLE_EQ(display.messages.back()["progress"].toDouble(), 0.2);

  // A change of what shows is not held back by the tick interval.
  rig.clock += 10;
  rig.seq().nextPressed();
  rig.flush();
  ASSERT_FALSE(display.waitFor([](const QJsonObject& m) { return stateWith(m, "Bavno"); }).isEmpty());
  // Nothing changed: nothing is sent.
  const std::size_t count = display.messages.size();
  rig.clock += 1000;
  rig.flush();
  rig.flush();
  // Two refreshes in a row, a second apart from the last send, still add no message.
  EXPECT_EQ(display.messages.size(), count);
}

TEST(PhoneRemote, SwitchPortAndCodeAreRememberedOrReported) {
  Rig rig;
  EXPECT_FALSE(rig.remote.isOn());
  // While off, the remote has an empty base URL.
  EXPECT_EQ(rig.remote.baseUrl(), "");
  // With nothing saved yet, the port falls back to kDefaultPort.
  EXPECT_EQ(rig.remote.savedPort(), PhoneRemote::kDefaultPort);

  // Someone else holds the port: the switch stays off and says why.
  QTcpServer holder;
  ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
  const quint16 port = holder.serverPort();
  // While off, setPort accepts a port another socket holds. The clash shows up only when the
  // switch is turned on.
  ASSERT_TRUE(rig.remote.setPort(port));
  EXPECT_FALSE(rig.remote.setOn(true));
  EXPECT_FALSE(rig.remote.isOn());
  // Exactly one dialog is raised; its text starts with the port and ends with advice to choose
  // another one.
  ASSERT_EQ(rig.dialogs.texts().size(), 1u);
  EXPECT_TRUE(rig.dialogs.texts()[0].startsWith(
      QString("The phone remote cannot listen on port %1: ").arg(port)));
  EXPECT_TRUE(rig.dialogs.texts()[0].endsWith(
      "Another program may be using the port. Choose another one with Options, \"Phone Remote Port...\"."));
  holder.close();

  // Once the holder lets go, switching on succeeds, and the switch and port are written to
  // phone_remote.txt as two key=value lines.
  ASSERT_TRUE(rig.remote.setOn(true));
  EXPECT_EQ(*textfile::readLines(rig.dir.file("phone_remote.txt")),
            QStringList({"enabled=1", QString("port=%1").arg(port)}));
  // The next start comes up the same way.
  {
    // again is built while the file still says enabled=1. The first remote is then switched off,
    // which frees the port and writes enabled=0, before again starts on the saved port.
    PhoneRemote again(rig.session, rig.dialogs);
    again.setBindAddress(QHostAddress::LocalHost);
    rig.remote.setOn(false);
    EXPECT_EQ(again.savedPort(), port);
    again.start();
    EXPECT_TRUE(again.isOn());
  }
  EXPECT_EQ(*textfile::readLines(rig.dir.file("phone_remote.txt")),
            QStringList({"enabled=0", QString("port=%1").arg(port)}));

  // Moving to a port in use keeps the one the phones know.
  ASSERT_TRUE(rig.remote.setOn(true));
  rig.dialogs.clear();
  QTcpServer other;
  ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
  // A failed move reports the new port but leaves the server, the saved port and the file on the
  // old one.
  EXPECT_FALSE(rig.remote.setPort(other.serverPort()));
  EXPECT_TRUE(rig.dialogs.lastText().startsWith(QString("The phone remote cannot listen on port %1: ").arg(other.serverPort())));
  EXPECT_TRUE(rig.remote.isOn());
  EXPECT_EQ(rig.remote.server().port(), port);
  EXPECT_EQ(rig.remote.savedPort(), port);
  EXPECT_EQ(*textfile::readLines(rig.dir.file("phone_remote.txt")),
            QStringList({"enabled=1", QString("port=%1").arg(port)}));
  rig.remote.setOn(false);

  const QString old = rig.remote.pairingCode().code();
  rig.remote.renewCode();
  EXPECT_NE(rig.remote.pairingCode().code(), old);
  // Port 0 and 70000, which is above the 65535 limit of a TCP port, are both refused.
  EXPECT_FALSE(rig.remote.setPort(0));
  EXPECT_FALSE(rig.remote.setPort(70000));
}

TEST(PhoneRemote, AButtonWhileTheProgramWaitsForAnAnswerDoesNothing) {
  Rig rig;
  rig.queue({"Alunelul", "Bavno", "Ciuleandra"});
  rig.remote.startAt(QHostAddress::LocalHost, 0);
  Phone phone(rig.url("/ws/remote"));
  ASSERT_TRUE(phone.connected());
  phone.socket.sendTextMessage(QString(R"({"type":"pair","code":"%1"})").arg(rig.remote.pairingCode().code()));
  ASSERT_FALSE(phone.waitFor([](const QJsonObject& m) { return m["type"] == "paired"; }).isEmpty());
  const auto errorAfter = [&](std::size_t from) {
    return phone.waitFor([](const QJsonObject& m) { return m["type"] == "error"; }, from);
  };

  // Another window's question is open.
  bool busy = true;
  // The session asks this probe whether another window's modal question is open. While it says
  // yes, a command only draws the busy error and nothing plays.
  rig.session.setModalProbe([&] { return busy; });
  // The error is looked for only among messages that arrive after this point.
  std::size_t from = phone.messages.size();
  phone.socket.sendTextMessage(R"({"type":"command","code":"1"})");
  EXPECT_EQ(errorAfter(from)["text"].toString(), PhoneRemote::kBusyText);
  EXPECT_EQ(rig.seq().nowPlaying(), "");
  busy = false;

  // The sequencer's own box: Bavno's music is missing. While the box is
  // open (a modal box runs the event loop) the phone presses Next.
  QFile::remove(rig.dir.file("music/Bavno.mp3"));
  rig.seq().playPressed();
  // Alunelul plays because its music is still there.
  ASSERT_EQ(rig.seq().nowPlaying(), "Alunelul");
  QString duringBox;
  rig.dialogs.whileOpen = [&] {
    from = phone.messages.size();
    phone.socket.sendTextMessage(R"({"type":"command","code":"4"})");
    duringBox = errorAfter(from)["text"].toString();
  };
  rig.seq().nextPressed();
  // The phone's Next during the box was answered with the busy text rather than acted on, and the
  // missing-music dialog was the only one raised.
  EXPECT_EQ(duringBox, PhoneRemote::kBusyText);
  ASSERT_EQ(rig.dialogs.texts().size(), 1u);
  EXPECT_TRUE(rig.dialogs.texts()[0].contains("is missing: Fix database.")) << rig.dialogs.texts()[0].toStdString();
}
