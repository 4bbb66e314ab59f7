// The Update a dance window over a generated database of 32667 dances with
// ten favorites files of 1000 names: PageDown through 1000 found dances
// (plain, after a field edit, after a rename), and Save and Close (the sort
// and the save) after a rename.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QDir>

#include "GeneratedDatabase.h"
#include "Timing.h"
#include "QuietHost.h"
#include "maintenance/DanceEditor.h"

using namespace kestra;

namespace {

struct Times {
  double median = 0, worst = 0;
};

// Returns the median and the largest sample. Every caller passes a non-empty vector.
Times summary(const std::vector<double>& t) { return {bench::median(t), *std::max_element(t.begin(), t.end())}; }

using bench::msSince;

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::GeneratedSession generated;
  Session& session = generated.session;
  DanceDatabase& db = session.database();

  // 1000 found dances spread over the table; ten favorites files.
  QStringList found;
  // The step is count / 1000, for example 32667 / 1000 = 32, so rows 0, 32, 64 and so on are
  // visited. Empty and repeated names are skipped, and the loop stops at 1000 names or at the end
  // of the table.
  for (int i = 0; found.size() < 1000 && i < db.count(); i += db.count() / 1000)
    if (!db.at(i).displayName.isEmpty() && !found.contains(db.at(i).displayName)) found << db.at(i).displayName;
  QDir(generated.dir.path()).mkdir(QStringLiteral("favorites"));
  for (int f = 0; f < 10; ++f) {
    QStringList names;
    // File f starts at row f with the same step, so the ten files are shifted by one row each.
    // Names here are neither skipped when empty nor deduplicated.
    for (int i = f; names.size() < 1000; i += db.count() / 1000) names << db.at(i).displayName;
    Favorites::sortNames(names);
    textfile::writeLines(QDir(generated.dir.path()).filePath(QStringLiteral("favorites/P%1.txt").arg(f)), names);
  }
  std::printf("database of %d dances, %lld found, 10 favorites files of 1000 names\n", db.count(),
              static_cast<long long>(found.size()));

  DanceEditor editor(session);
  // Each pass reopens the editor at the first found dance. The before(k) change runs untimed, so
  // only the FoundNext step that follows it is measured, 1000 times.
  const auto pageDownRun = [&](const char* label, const std::function<void(int)>& before) {
    editor.openForDance(db.findDance(found[0]), found, 0);
    std::vector<double> t;
    for (int k = 0; k < found.size(); ++k) {
      before(k);
      const auto start = std::chrono::steady_clock::now();
      editor.step(DanceEditor::Step::FoundNext);
      t.push_back(msSince(start));
    }
    const Times s = summary(t);
    std::printf("PageDown %-22s (target < 20 ms): %6.2f ms median, %6.2f ms worst\n", label, s.median, s.worst);
  };
  pageDownRun("(no change)", [](int) {});
  // Types cycle through 1 to 8, so every step leaves a dance with an edited field.
  pageDownRun("after a field edit", [&](int k) { editor.setType(1 + k % 8); });
  pageDownRun("after a rename", [&](int k) {
    // Appending " x<k>" to the name at load gives each step a distinct new name.
    editor.typeDisplayName(editor.nameAtLoad() + QStringLiteral(" x%1").arg(k));
  });

  // Save and Close after a rename: the table is out of order.
  std::vector<double> close;
  // Runs 0 to 4 each rename one of the first five found dances before the timed save.
  for (int run = 0; run < 5; ++run) {
    editor.openForDance(db.findDance(found[run]), found, run);
    editor.typeDisplayName(QStringLiteral("Aaa first %1").arg(run));
    const auto start = std::chrono::steady_clock::now();
    editor.saveAndClose();
    close.push_back(msSince(start));
  }
  const Times c = summary(close);
  std::printf("Save and Close after a rename (target < 300 ms): %6.2f ms median, %6.2f ms worst\n", c.median,
              c.worst);
  std::vector<double> unchanged;
  for (int run = 0; run < 5; ++run) {
    editor.openForDance(db.findDance(found[run]), found, run);
    // Complexity cycles through 1 to 3. Only a field changes and the name stays, so this save is
    // timed without a rename.
    editor.setComplexity(1 + run % 3);
    const auto start = std::chrono::steady_clock::now();
    editor.saveAndClose();
    unchanged.push_back(msSince(start));
  }
  const Times u = summary(unchanged);
  std::printf("Save and Close, no rename (order kept)         : %6.2f ms median, %6.2f ms worst\n", u.median,
              u.worst);
  return 0;
}
