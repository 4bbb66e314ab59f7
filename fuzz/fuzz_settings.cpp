// Runs the settings reader of start-up, the setup screen's reader and the
// partial rewrite on arbitrary file contents.
#include <cstddef>
#include <cstdint>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "core/Dialogs.h"
#include "db/SettingsStore.h"

namespace {

// Prompts from the store get their default answer: askYesNo returns its defaultYes argument,
// askOkCancel returns true and inform drops the text, so no input leaves a question waiting.
class SilentDialogs : public kestra::Dialogs {
 public:
  void inform(const QString&, const QString&, Icon) override {}
  bool askYesNo(const QString&, bool defaultYes, const QString&) override { return defaultYes; }
  bool askOkCancel(const QString&, const QString&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so every input reuses the same folder and the same settings and backup file paths.
  static QTemporaryDir dir;
  SilentDialogs dialogs;
  kestra::SettingsStore store(dir.path(), dialogs);
  // Clears any backup file an earlier input left behind, so each input is read from its own file
  // alone.
  QFile::remove(store.backupPath());
  {
    QFile file(store.path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  kestra::SettingsStore::Recovery recovery;
  // A fixed moment keeps the outcome of each input independent of the clock.
  auto result = store.readAtStart(recovery, QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
  kestra::Settings forSetup = kestra::Settings::fresh();
  store.readForSetup(forSetup);
  store.saveSessionSettings(result.settings, 5, true);
  return 0;
}
