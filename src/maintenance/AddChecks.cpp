/*
 * Checks shared by the adding modes, each showing its own message through the session's dialogs:
 * whether a database is ready, which text field cannot be stored, and the notice for a blank
 * country.
 */
#include "maintenance/AddChecks.h"

#include "app/Session.h"
#include "core/Dialogs.h"
#include "core/SafeText.h"

namespace kestra::add_checks {

bool refuseWithoutDatabase(Session& session) {
  // A loaded table has room for at least five records.
  if (session.databaseOpened() && session.database().capacity() >= 5) return false;
  session.dialogs().inform(QStringLiteral("Cannot add dances until .ini file is set up.") +
                           QStringLiteral("\r\n\r\n") +
                           QStringLiteral("Choose Options/Setup Screen"));
  return true;
}

// Fields are tried in the order display name, country, choreographer, comment, and only the first
// failing one is named. The display name is skipped, by its address, when withDisplayName is
// false. A comment with a line break gives a message beginning "The comment contains".
QString unstorableTextMessage(const DanceRecord& r, bool withDisplayName) {
  const struct {
    const QString* text;
    const char* label;
  } fields[] = {{&r.displayName, "display name"},
                {&r.country, "country"},
                {&r.choreographer, "choreographer"},
                {&r.comment, "comment"}};
  for (const auto& f : fields) {
    if (f.text == &r.displayName && !withDisplayName) continue;
    if (safe_text::storable(*f.text, safe_text::Field::Text)) continue;
    return QStringLiteral("The ") + QLatin1String(f.label) +
           QStringLiteral(" contains unsupported letters or characters (only the letters and "
                          "accents of Western European languages can be stored; no line breaks).") +
           QStringLiteral("\r\n\r\n") +
           QStringLiteral("Using the Add Accents button or Utilities/Available accent entry form, "
                          "re-spell it with supported letters and accents");
  }
  return {};
}

QString fillCountryNotice() {
  return QStringLiteral(" OK, fill something in Country box") + QStringLiteral("\r\n") +
         QStringLiteral("          or select the dropdown menu");
}

}  // namespace kestra::add_checks
