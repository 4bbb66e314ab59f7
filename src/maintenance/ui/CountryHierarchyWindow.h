#pragma once

#include <QWidget>
#include <array>

#include "maintenance/CountryHierarchy.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestra {

class Session;

// "Define Country Hierarchy": 16 rows of a region name and its countries,
// a drop-down list of the known countries beside the selected row, and
// "&Save Hierarchy". Thin over CountryHierarchy.
class CountryHierarchyWindow : public QWidget {
  Q_OBJECT
 public:
  CountryHierarchyWindow(Session& session, QWidget* parent);

  // The menu entry "Country Hierarchy": filled afresh from the settings.
  void openCountryHierarchy();

  CountryHierarchy& hierarchy() { return m_hierarchy; }
  QLineEdit* regionBox(int row) const { return m_regions[static_cast<std::size_t>(row)]; }
  QLineEdit* countriesBox(int row) const { return m_countries[static_cast<std::size_t>(row)]; }
  QComboBox* countryList() const { return m_countryList; }
  QPushButton* saveButton() const { return m_save; }
  // As a click on a row's boxes.
  void clickRow(int row) { selectRow(row); }
  // As a country chosen in the drop-down list.
  void chooseCountry(const QString& country);

 Q_SIGNALS:
  void closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void selectRow(int row);
  void showRows();

  Session& m_session;
  CountryHierarchy m_hierarchy;
  std::array<QLineEdit*, CountryHierarchy::kRows> m_regions{};
  std::array<QLineEdit*, CountryHierarchy::kRows> m_countries{};
  QComboBox* m_countryList;
  QLabel* m_countryLabel;
  QPushButton* m_save;
};

}  // namespace kestra
