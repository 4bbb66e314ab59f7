#include "maintenance/CountryHierarchy.h"

#include "app/Session.h"
#include "core/Dialogs.h"
#include "core/SafeText.h"

namespace kestra {

CountryHierarchy::Row CountryHierarchy::rowOf(const QString& line) {
  if (line.trimmed().isEmpty()) return {};
  const qsizetype open = line.indexOf(QLatin1Char('('));
  if (open < 0) return {line.trimmed(), QString()};
  QString countries = line.mid(open + 1);
  if (countries.endsWith(QLatin1Char(')'))) countries.chop(1);
  return {line.left(open).trimmed(), countries};
}

QString CountryHierarchy::lineOf(const Row& row) {
  const QString name = row.region.trimmed();
  if (name.isEmpty()) return {};
  return QLatin1Char(' ') + name + QStringLiteral(" (") + row.countries + QLatin1Char(')');
}

void CountryHierarchy::fill() {
  const Settings::Texts16& lines = m_session.settings().countryRegions;
  for (int i = 0; i < kRows; ++i) m_rows[static_cast<std::size_t>(i)] = rowOf(lines[static_cast<std::size_t>(i)]);
  m_selected = 0;
}

QStringList CountryHierarchy::countryChoices() const {
  QStringList out;
  // Entries that begin with a blank ("  ALL", the regions) are no countries.
  for (const QString& entry : m_session.selector().countryEntries())
    if (!entry.isEmpty() && !entry.startsWith(QLatin1Char(' '))) out << entry;
  return out;
}

void CountryHierarchy::setRegion(int i, const QString& name) {
  if (i >= 0 && i < kRows) m_rows[static_cast<std::size_t>(i)].region = name;
}

void CountryHierarchy::setCountries(int i, const QString& text) {
  if (i >= 0 && i < kRows) m_rows[static_cast<std::size_t>(i)].countries = text;
}

void CountryHierarchy::selectRow(int i) {
  if (i >= 0 && i < kRows) m_selected = i;
}

bool CountryHierarchy::addCountry(const QString& country) {
  Row& row = m_rows[static_cast<std::size_t>(m_selected)];
  if (row.region.trimmed().isEmpty()) {
    m_session.dialogs().inform(blankRegionMessage());
    return false;
  }
  row.countries += country + QStringLiteral(", ");
  return true;
}

bool CountryHierarchy::save() {
  Dialogs& dialogs = m_session.dialogs();
  Settings::Texts16 lines;
  for (int i = 0; i < kRows; ++i) {
    const Row& row = m_rows[static_cast<std::size_t>(i)];
    // The first "(" of a stored line ends the name: such a name would come
    // back cut short, so it is not stored at all.
    if (row.region.contains(QLatin1Char('('))) {
      dialogs.inform(parenthesisWarning());
      return false;
    }
    const QString line = lineOf(row);
    // One line of the settings file each: no line breaks, Windows-1252 only.
    if (!safe_text::storable(line, safe_text::Field::Text)) {
      dialogs.inform(QStringLiteral("The region \"") + safe_text::forReport(row.region.trimmed()) +
                     QStringLiteral("\" contains unsupported letters or characters (only the "
                                    "letters and accents of Western European languages can be "
                                    "stored; no line breaks)."));
      return false;
    }
    lines[static_cast<std::size_t>(i)] = line;
  }
  m_session.settings().countryRegions = lines;
  // At once, not only at exit: a crash keeps the regions.
  m_session.rewriteSessionSettings();
  // The Selector's list is made from the region lines; "All Countries" is
  // chosen afresh. The keys stay in this window, which stays open.
  Selector& selector = m_session.selector();
  selector.filter().countryText = SelectorFilter::kAllCountries;
  selector.followDatabase(false);
  return true;
}

}  // namespace kestra
