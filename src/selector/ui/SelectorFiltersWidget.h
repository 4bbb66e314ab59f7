#pragma once

#include <QStringList>
#include <array>

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace kestra {

class Session;

// The Selector's filter column: type, style, complexity and energy
// buttons, repertoire boxes, country and choreographer lists, the week
// boxes, the year range, "Show preferred", "Search using substrings", the
// found count and the clear buttons. Every change runs the filters.
class SelectorFiltersWidget : public QWidget {
  Q_OBJECT
 public:
  explicit SelectorFiltersWidget(Session& session, QWidget* parent = nullptr);

  QAbstractButton* typeButton(int type) const;  // 0 = "All Types"
  QCheckBox* repertoireBox(int bit) const { return m_repertoire[static_cast<std::size_t>(bit)]; }
  QComboBox* countryBox() const { return m_country; }
  QComboBox* choreographerBox() const { return m_choreographer; }
  QLineEdit* weekBox(int i) const { return m_weeks[static_cast<std::size_t>(i)]; }
  QLabel* foundLabel() const { return m_found; }
  QPushButton* tabularButton() const { return m_tabularButton; }
  QWidget* repertoireFrame() const { return m_repertoireFrame; }

  // The open database's captions and colours onto the buttons and boxes.
  void applyCaptions();
  // The controls show the filter as it stands (after a clear, for one).
  void syncFromFilter();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void filterChanged();

  Session& m_session;
  bool m_syncing = false;
  QButtonGroup* m_types;
  QButtonGroup* m_styles;
  QButtonGroup* m_complexity;
  QButtonGroup* m_energy;
  std::array<QCheckBox*, 8> m_repertoire{};
  QWidget* m_repertoireFrame;
  QLabel* m_countryFrame;
  QComboBox* m_country;
  QComboBox* m_choreographer;
  // What the two lists show, so a changed list is filled again.
  QStringList m_countryItems;
  QStringList m_choreographerItems;
  std::array<QLineEdit*, 4> m_weeks{};
  QCheckBox* m_yearRange;
  QSlider* m_yearFrom;
  QSlider* m_yearTo;
  QLabel* m_yearFromLabel;
  QLabel* m_yearToLabel;
  QCheckBox* m_preferred;
  QCheckBox* m_substrings;
  QLabel* m_found;
  QPushButton* m_tabularButton;
};

}  // namespace kestra
