#pragma once

#include <QFont>
#include <QWidget>
#include <array>
#include <map>

#include "app/SetupForm.h"
#include "db/DatabaseId.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace kestra {

class FolderBrowser;
class Session;

// "Setup Program Defaults" (Ctrl+I): every value of the settings file,
// edited, checked and saved. Thin over the session's SetupForm: the boxes
// show its values and hand every edit to it.
class SetupWindow : public QWidget {
  Q_OBJECT
 public:
  // Where a caption or name is shown elsewhere: the font it is drawn in
  // and the room it has there, for the length warnings.
  struct TextRoom {
    QFont font;
    int pixels = 0;
  };
  enum class Room { Type, Style, Repertoire, Programmer, Nickname };

  // One database's part of the window.
  struct Section {
    QGroupBox* box = nullptr;
    QLineEdit* nickname = nullptr;
    FolderBrowser* initialPath = nullptr;
    FolderBrowser* playedPath = nullptr;
    QWidget* playedPathArea = nullptr;
    QWidget* typeArea = nullptr;
    QCheckBox* wideInitial = nullptr;
    QCheckBox* widePlayed = nullptr;
    std::array<QLineEdit*, 8> types{};
    std::array<QLineEdit*, 8> styles{};
    std::array<QLineEdit*, 8> repertoire{};
    QLineEdit* pause = nullptr;
    QCheckBox* duplicate = nullptr;
    QRadioButton* byCountry = nullptr;
    QRadioButton* byChoreographer = nullptr;
    QRadioButton* colorsTypes = nullptr;
    QRadioButton* colorsDifficulty = nullptr;
    QLineEdit* yearMin = nullptr;
    QLineEdit* yearMax = nullptr;
    QCheckBox* dontUse = nullptr;  // Database 2 only
  };

  SetupWindow(Session& session, QWidget* parent);
  ~SetupWindow() override;

  // "Setup Screen" from the Options menu.
  void openByUser();
  // The chooser's save after a database was chosen: the screen loads and
  // saves unseen; it shows itself only when a check refuses the save.
  void saveSilently();
  // A first run: the screen shows and its save asks for a nickname.
  void openAndSave();

  // The two buttons.
  SetupForm::SaveResult pressSave();
  bool pressQuit();

  void setTextRoom(Room room, const TextRoom& textRoom) { m_rooms[room] = textRoom; }

  // "setup FIELD VALUE" of the automation script: the box named by FIELD
  // gets VALUE as a user would give it (typed, clicked, chosen). False
  // for an unknown field.
  bool setField(const QString& field, const QString& value);

  const Section& section(DatabaseId db) const {
    return m_sections[static_cast<std::size_t>(database_id::index(db))];
  }
  QLineEdit* programmerBox(int i) const { return m_programmers[static_cast<std::size_t>(i)]; }
  QLineEdit* teaserBox(bool play) const { return play ? m_teaserPlay : m_teaserHoldoff; }
  QLineEdit* weeksBox() const { return m_weeks; }
  QLineEdit* wheelBox() const { return m_wheel; }
  QComboBox* cdDriveBox() const { return m_cdDrive; }
  QLabel* colorSample() const { return m_sample; }
  QSlider* slider(int component) const { return m_sliders[static_cast<std::size_t>(component)]; }
  QPushButton* dragIconButton() const { return m_dragIcon; }
  QCheckBox* displayBox(SetupForm::DisplayOption option) const;
  QPushButton* saveButton() const { return m_save; }
  QPushButton* quitButton() const { return m_quit; }

  // A click on a type caption box or on the colour sample.
  void clickTypeCaption(DatabaseId db, int type);
  void clickSample();
  // The wheel box is read when the programmer leaves it.
  void wheelEdited();

 Q_SIGNALS:
  // The window was left by saving or quitting.
  void closed();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class ColorTarget { None, Sample, Type };

  QWidget* buildGeneral();
  QWidget* buildDisplay();
  QGroupBox* buildSection(DatabaseId db);
  QLineEdit* textBox(SetupForm::TextKind kind, int maxLength, QWidget* parent);
  void wire();
  void wireSection(DatabaseId db);
  void fill();
  void fillSection(DatabaseId db);
  void showAfterOpening();
  void refused(const QString& message);
  // An edit's corrected text (a pause above 50 ...) replaces what was typed.
  void showCorrected(QLineEdit* box, const QString& typed, const QString& shown);
  void restyleCaption(DatabaseId db, int type);
  void setSlidersTo(int color);
  void sliderMoved();
  void paintSample();
  void lengthCheck(QLineEdit* box, Room room, const QString& message);
  void applyWide(DatabaseId db);
  void setSectionTitle(DatabaseId db);
  void choosePath(DatabaseId db, bool played, const QString& folder);
  bool typing() const;
  Section& sec(DatabaseId db) {
    return m_sections[static_cast<std::size_t>(database_id::index(db))];
  }

  Session& m_session;
  SetupForm& m_form;
  std::array<Section, 2> m_sections;
  std::array<QLineEdit*, 16> m_programmers{};
  QLineEdit* m_teaserPlay = nullptr;
  QLineEdit* m_teaserHoldoff = nullptr;
  QComboBox* m_cdDrive = nullptr;
  QCheckBox* m_autoTeaching = nullptr;
  QCheckBox* m_rememberRepertoire = nullptr;
  QCheckBox* m_tradPopups = nullptr;
  QCheckBox* m_pathTooltips = nullptr;
  QLineEdit* m_weeks = nullptr;
  QLineEdit* m_wheel = nullptr;
  QLabel* m_sample = nullptr;
  std::array<QSlider*, 3> m_sliders{};
  QPushButton* m_dragIcon = nullptr;
  QRadioButton* m_showCountries = nullptr;
  QRadioButton* m_showComplexity = nullptr;
  QRadioButton* m_screenSaver = nullptr;
  QRadioButton* m_onSecondMonitor = nullptr;
  std::map<SetupForm::DisplayOption, QCheckBox*> m_displayBoxes;
  QPushButton* m_save = nullptr;
  QPushButton* m_quit = nullptr;

  std::map<Room, TextRoom> m_rooms;
  std::map<QLineEdit*, bool> m_warned;
  ColorTarget m_colorTarget = ColorTarget::None;
  DatabaseId m_colorDb = DatabaseId::International;
  int m_colorType = 1;
  int m_sampleTextColor = 0;
  bool m_filling = false;
  bool m_closingByButton = false;
};

}  // namespace kestra
