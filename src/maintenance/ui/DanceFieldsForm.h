#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include <QDate>

#include "db/DanceRecord.h"
#include "db/DatabaseId.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kestra {

struct Settings;

// The controls that edit one dance's data: display name, last taught,
// speed, volume, duration, type, style, complexity, energy, repertoire,
// preferred, country, choreographer, year and comment. It keeps a record
// (the window's working copy); every control writes into it as it changes.
class DanceFieldsForm : public QWidget {
  Q_OBJECT
 public:
  explicit DanceFieldsForm(QWidget* parent = nullptr);

  // Captions and colours of the open database's types, styles, repertoires.
  void setCaptions(const Settings& settings, DatabaseId db);
  void setChoices(const QStringList& countries, const QStringList& choreographers,
                  const QStringList& years);

  // Shows a record; nothing is written back while it is shown.
  void setRecord(const DanceRecord& record);
  const DanceRecord& record() const { return m_record; }
  void setDurationText(const QString& text);
  void setDisplayName(const QString& name);

  QLineEdit* displayNameBox() const { return m_name; }
  QComboBox* countryBox() const { return m_country; }
  QLineEdit* commentBox() const { return m_comment; }
  QButtonGroup* typeGroup() const { return m_types; }
  QButtonGroup* styleGroup() const { return m_styles; }
  QButtonGroup* complexityGroup() const { return m_complexity; }
  QButtonGroup* energyGroup() const { return m_energy; }
  QButtonGroup* preferredGroup() const { return m_preferred; }
  QCheckBox* repertoireBox(int i) const { return m_repertoire[static_cast<std::size_t>(i)]; }
  QLineEdit* speedBox() const { return m_speed; }
  QLineEdit* volumeBox() const { return m_volume; }
  QComboBox* monthBox() const { return m_month; }
  QComboBox* dayBox() const { return m_day; }
  QComboBox* yearBox() const { return m_year; }
  QComboBox* choreographerBox() const { return m_choreographer; }
  QComboBox* releasedBox() const { return m_released; }
  // The last-taught lists show a date, without their change being read.
  void showTaught(const QDate& date);
  // The repertoire boxes as a mask (box i is bit 2^i).
  std::uint8_t repertoireMask() const;
  // The groups a wide file list leaves out.
  void setCategoryGroupsVisible(bool visible);

 Q_SIGNALS:
  // The programmer typed in the display name box.
  void displayNameEdited();

 private:
  QWidget* groupBox(const QString& title, QButtonGroup*& group, const QStringList& captions,
                    int firstId, int columns);
  void readDate();
  void readControls();

  DanceRecord m_record;
  bool m_showing = false;
  QLineEdit* m_name;
  QComboBox* m_month;
  QComboBox* m_day;
  QComboBox* m_year;
  QLineEdit* m_speed;
  QLineEdit* m_volume;
  QLabel* m_duration;
  QButtonGroup* m_types = nullptr;
  QButtonGroup* m_styles = nullptr;
  QButtonGroup* m_complexity = nullptr;
  QButtonGroup* m_energy = nullptr;
  QButtonGroup* m_preferred = nullptr;
  std::array<QCheckBox*, 8> m_repertoire{};
  QComboBox* m_country;
  QComboBox* m_choreographer;
  QComboBox* m_released;
  QLineEdit* m_comment;
  std::array<QWidget*, 4> m_categoryGroups{};
};

}  // namespace kestra
