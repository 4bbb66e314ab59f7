#pragma once

#include <QString>
#include <array>

#include "db/Settings.h"

namespace kestra {

class Session;

// The regions of the Selector's country list ("Define Country Hierarchy"):
// up to 16 rows of a region name and the text of its countries, filled
// from the settings' region lines and saved back into them. The window is
// thin over it.
class CountryHierarchy {
 public:
  static constexpr int kRows = Settings::kSlots;

  struct Row {
    QString region;
    QString countries;
  };

  explicit CountryHierarchy(Session& session) : m_session(session) {}

  // Fills the rows from the settings (the window opens); row 0 is selected.
  void fill();
  // The known countries offered by the drop-down list.
  QStringList countryChoices() const;

  const Row& row(int i) const { return m_rows[static_cast<std::size_t>(i)]; }
  void setRegion(int i, const QString& name);
  void setCountries(int i, const QString& text);
  int selectedRow() const { return m_selected; }
  void selectRow(int i);
  // A country chosen in the drop-down list joins the selected row; false
  // (after the message) when that row has no region name.
  bool addCountry(const QString& country);

  // "&Save Hierarchy": the rows become the settings' region lines, the
  // settings file is written at once and the Selector shows every dance of
  // all countries again. False (after the message) when a row cannot be
  // stored; nothing is changed then.
  bool save();

  // One row's line as the settings and the Selector's list hold it; empty
  // for a row without a region name.
  static QString lineOf(const Row& row);
  // The row a stored line gives (the name ends at the first "(").
  static Row rowOf(const QString& line);

  static QString parenthesisWarning() {
    return QStringLiteral("Unfortunately, using parenthesis in region names will confuse the "
                          "program.  Please use some other character");
  }
  static QString blankRegionMessage() { return QStringLiteral("The Region must not be blank"); }

 private:
  Session& m_session;
  std::array<Row, kRows> m_rows;
  int m_selected = 0;
};

}  // namespace kestra
