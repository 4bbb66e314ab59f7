#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "db/DanceRecord.h"

namespace kestra {

class Session;

// The individual mode of the adding window ("Add individual dances"): one
// music file at a time, with data set for that dance alone, or a second
// name (a synonym) for a file that already has a dance. The window keeps
// the form (its template record); this keeps the chosen file and the
// rules. Every dance added is saved at once.
class SingleAdd {
 public:
  explicit SingleAdd(Session& session) : m_session(session) {}

  static QString caption() { return QStringLiteral("Add individual dances"); }
  static QString firstInstruction() {
    return QStringLiteral("Select a dance to add from the file selector");
  }
  static QString chosenInstruction() {
    return QStringLiteral("Set the database properties for this dance and click the button below");
  }
  static QString doneInstruction() {
    return QStringLiteral("DONE! Select another dance to add from file selector or click 'Quit' "
                          "if you're done");
  }

  // What the window shows after a file was clicked.
  struct Choice {
    bool prepared = false;             // the file can be added
    bool synonym = false;              // the file already has a dance
    std::optional<DanceRecord> form;   // values the form takes now
    QString notice;                    // the window's notice, empty to hide it
    QString durationText;              // "m:ss"
    bool clearDisplayName = false;
  };
  // Clicking a file in the file list or the recent list.
  Choice chooseFile(const QString& folder, const QString& fileName, bool retainExactDuplicates,
                    const DanceRecord& form);
  // The folder shown changed: nothing is chosen any more.
  void clearChoice();

  enum class AddResult { Refused, Added };
  struct Added {
    AddResult result = AddResult::Refused;
    QString name;          // the name it got
    int index = -1;        // where it stands in the table
    bool clearDisplayName = false;
    QString durationText;
  };
  // "&Add Selected Dance" with the form's values.
  Added addSelectedDance(const DanceRecord& form);

  const QString& instruction() const { return m_instruction; }
  bool doneShown() const { return m_instruction == doneInstruction(); }
  bool hasChoice() const { return !m_fileName.isEmpty(); }
  int addedInWindow() const { return m_addedInWindow; }

  // The Done button: false when the programmer wants to stay.
  bool mayClose();

  static QString durationText(double seconds);
  void setToday(QDate today) { m_today = today; }

 private:
  QString missingMessage() const;
  void writeProblem(const QString& path);
  double probe(const QString& path) const;
  QDate today() const { return m_today.isValid() ? m_today : QDate::currentDate(); }

  Session& m_session;
  QString m_folder;
  QString m_fileName;
  QString m_synonymBase;
  bool m_prepared = false;
  bool m_fillAtAdd = false;
  double m_seconds = 0;
  bool m_durationDefaulted = false;
  int m_addedInWindow = 0;
  QString m_instruction = firstInstruction();
  QDate m_today;
};

}  // namespace kestra
