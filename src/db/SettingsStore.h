#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "db/Settings.h"

namespace kestra {

class Dialogs;

// Reads and writes "kestra_player.ini" in the data directory, with the
// repairs, the recovery from "kestra_player_bu.ini" and every message.
class SettingsStore {
 public:
  static inline const QString kFileName = QStringLiteral("kestra_player.ini");
  static inline const QString kBackupName = QStringLiteral("kestra_player_bu.ini");
  static inline const QString kBadName = QStringLiteral("kestra_player_bad.ini");
  static inline const QString kTestName = QStringLiteral("test_file.txt");

  enum class Outcome {
    Loaded,    // the file was read
    FirstRun,  // neither the file nor its backup exists: fresh settings
    Restart,   // the backup was copied in place: run the start-up again
    Unusable,  // nothing usable: fresh settings, "Change Database" disabled
  };

  struct StartResult {
    Outcome outcome = Outcome::FirstRun;
    Settings settings;
    // A negative wheel amount leaves the mouse-wheel support uninstalled.
    bool skipWheelHook = false;
  };

  // Survives the restart that a recovery asks for: the recovery runs at
  // most once per start and not again within 40 seconds.
  struct Recovery {
    bool attempted = false;
    bool retryingWithBackup = false;
    std::optional<QDateTime> lastAttempt;
  };

  SettingsStore(QString dataDir, Dialogs& dialogs);

  QString path() const;
  QString backupPath() const;

  StartResult readAtStart(Recovery& recovery, const QDateTime& now);

  // The setup screen's reading: every line that reads replaces the value in
  // `settings`; a line that cannot be read leaves its values as they were.
  void readForSetup(Settings& settings) const;

  // The setup screen's full rewrite; false (after its message) when the
  // file could not be written, so that the screen stays open.
  bool writeAll(const Settings& settings);

  // The partial rewrite with the session's window and display state.
  // Lines that only the setup screen changes come from the file, and the
  // file's paths, pauses, CD drive and teaching options replace the
  // in-memory values. `usableFileAtStart` tells whether a usable file was
  // read at start-up (the garbage warning is only given then).
  bool saveSessionSettings(Settings& memory, int currentRepertoireMask, bool usableFileAtStart);

  // The check the setup screen makes when it opens (debug number 4 or 5).
  void warnIfGarbageForSetup(const QString& debugNumber);

  // Normalises the wheel amount text; returns true when it was negative
  // (the mouse-wheel support then stays uninstalled and 10 is used).
  static bool normaliseWheelAmount(QString& text, int& amount);
  // The size and position sanity rules of start-up.
  static void applySanityRules(Settings& s);

 private:
  bool write(const Settings& settings, bool session);
  StartResult recover(Recovery& recovery, const QDateTime& now, bool messageShown);

  QString m_dir;
  Dialogs& m_dialogs;
};

}  // namespace kestra
