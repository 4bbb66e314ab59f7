#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QPoint>
#include <QTimer>

#include "display/CustomizeBox.h"
#include "display/DisplayContent.h"

namespace kestra {

class DisplayWindow;
class Session;
class WindowServices;

// The Dance Hall Display's controller: what it shows (refreshDisplay) and
// where it stands: switching on and off, the reset and the start-up
// rescue, the position check against the main window, the keep-focus and
// screen-saver timers, "mon2.txt", the Customize box and the screen-height
// correction. The window and the screens come through interfaces; every
// timer calls a public handler.
class SecondMonitor : public QObject {
  Q_OBJECT
 public:
  enum class ResetReason { Menu, StartupRescue, PositionCheck };
  static const QString kRescueMessage;
  static const QString kBlockedMessage;

  SecondMonitor(Session& session, QObject* parent = nullptr);

  void setWindowServices(WindowServices* services) { m_services = services; }
  void setWindow(DisplayWindow* window) { m_window = window; }
  // Windows that keep the screen saver away (setup, Update, Magic Programmer).
  void setBusyWindowsProbe(std::function<bool()> probe) { m_busyWindows = std::move(probe); }
  void setSetupOpenProbe(std::function<bool()> probe) { m_setupOpen = std::move(probe); }

  const DisplayContent& content() const { return m_content; }
  void refreshDisplay();

  // "Dance Program on 2nd Monitor".
  bool isOn() const;
  bool hasSecondMonitor() const;
  void toggle();
  void switchOn();
  void switchOff();
  // "Reset 2nd Monitor Position+Params" and the two automatic resets.
  void reset(ResetReason reason = ResetReason::Menu);
  // At start-up, before the display shows: a position that makes no sense
  // for the screens there are is reset. True when it was.
  bool startupRescue();
  void positionCheck();
  // The display stands clear of the main window (500 twips or more).
  bool clearOfMainWindow() const;
  // After a database opened: the display shows when its menu entry is on,
  // and takes the focus when it overlaps the main window.
  void showIfOn();
  // The display's geometry into the settings (switching off, closing,
  // resizing in the normal state, exit).
  void rememberGeometry();
  // The display window was closed by the user: the menu entry goes off.
  void closedByUser();
  // Double-click on the Selector's "Country" frame: the Up Next column
  // switches between countries and complexity.
  void toggleColumn();

  // Keep-focus: a key or press on the display holds the focus there for
  // up to one tick of the 10-second timer.
  void keepMonitorOn();
  void onKeepFocusTick();
  bool keepFocusFlag() const { return m_keepFocus; }
  QTimer& keepFocusTimer() { return m_keepFocusTimer; }
  // Pointer moves over the display (twips); a move of more than 50 gives
  // the focus back to the main window unless the flag holds it.
  void pointerMoved(const QPoint& twips);
  void setBandDragging(bool dragging) { m_bandDragging = dragging; }
  // A function key on the display: F1..F8, F11, F12 (Shift+F12 = "12a").
  void functionKey(int number, bool shift);
  // A typed character goes to the main window's search box.
  void characterTyped();
  // The display lets go of the keys (a typed character, the information
  // box's "OK"): the main window's search box takes them.
  void giveKeysBack();

  // Screen saver.
  void restartScreenSaver();
  void onScreenSaverTimer();
  QTimer& screenSaverTimer() { return m_screenSaverTimer; }
  // Played Earlier's "Edit": checked stops the screen saver, unchecked
  // starts it again (unless its mode is "OFF").
  void setPlayedEarlierEditing(bool editing);

  // "mon2.txt": the display's left and top while it shows.
  void writeMon2();
  // A resumed session puts the display back where "mon2.txt" says.
  bool restoreFromMon2();

  CustomizeBox& customize() { return m_customize; }
  QTimer& noticeTimer() { return m_noticeTimer; }
  // The screen-height correction; 800 unless a number was typed.
  int fudge() const { return m_fudge; }
  void setFudgeText(const QString& text);

  // The band's share of the space above it, kept for resizing.
  void setBandSpaces(int above, int below) { m_spaceAbove = above; m_spaceBelow = below; }
  int spaceAbove() const { return m_spaceAbove; }
  int spaceBelow() const { return m_spaceBelow; }

 Q_SIGNALS:
  void contentChanged();
  void onChanged(bool on);
  void focusSearchRequested();
  void layoutChanged();

 private:
  bool isShown() const;
  void saveSessionSettings();
  QRect storedGeometry() const;
  // The stored geometry, and the stored maximised state on the first showing.
  void placeAsStored();
  QRect resetGeometry() const;

  Session& m_session;
  WindowServices* m_services = nullptr;
  DisplayWindow* m_window = nullptr;
  std::function<bool()> m_busyWindows;
  std::function<bool()> m_setupOpen;
  DisplayContent m_content;
  bool m_keepFocus = false;
  bool m_bandDragging = false;
  bool m_playedEarlierEditing = false;
  bool m_maximizedRestored = false;
  std::optional<QPoint> m_lastPointer;
  int m_fudge = 800;
  int m_spaceAbove = 0;
  int m_spaceBelow = 0;
  QTimer m_keepFocusTimer;
  QTimer m_screenSaverTimer;
  QTimer m_noticeTimer;
  CustomizeBox m_customize;
};

}  // namespace kestra
