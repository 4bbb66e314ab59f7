/*
 * Declares the dancers' window as a QWidget that also implements DisplayWindow, the interface
 * through which the controller shows, hides, places in twips, renders and centres it. The
 * accessors hand out single labels and boxes so they can be inspected or driven directly. The
 * private members hold label arrays sized by DisplayContent's row counts, the band position in
 * twips, and the drag, shutdown and self-activation flags that the event handlers share.
 */
#pragma once

#include <array>

#include <QWidget>

#include "display/DisplayContent.h"
#include "display/DisplayWindow.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kestra {

class DisplayBand;
class Session;

// The Dance Hall Display: the window the dancers see. It draws what the
// display controller worked out, lays its rows out by the display layout
// rules, and passes keys, presses and the band drag back to it.
class DanceHallDisplay : public QWidget, public DisplayWindow {
  Q_OBJECT
 public:
  explicit DanceHallDisplay(Session& session, QWidget* parent = nullptr);

  DisplayBand* band() const { return m_band; }
  // The index is not checked; it must be below the matching row count, or eight for keyBox.
  QLabel* previousRow(int i) const { return m_previous[static_cast<std::size_t>(i)]; }
  QLabel* previousCountry(int i) const { return m_previousCountry[static_cast<std::size_t>(i)]; }
  QLabel* upNextRow(int i) const { return m_upNext[static_cast<std::size_t>(i)]; }
  QLabel* upNextColumn(int i) const { return m_upNextColumn[static_cast<std::size_t>(i)]; }
  QLabel* upNextOverlay(int i) const { return m_overlay[static_cast<std::size_t>(i)]; }
  QLabel* previousHeading() const { return m_previousHeading; }
  QLabel* upNextHeading() const { return m_upNextHeading; }
  QLabel* keyBox(int i) const { return m_key[static_cast<std::size_t>(i)]; }
  QLabel* picture() const { return m_picture; }
  QLabel* customizeNotice() const { return m_notice; }
  QWidget* infoBox() const { return m_info; }
  // The band top in twips, as relayout, a drag or a resize last set it.
  int bandTopTwips() const { return m_bandTop; }
  // Moves the band as a drag to that top would (twips).
  void dragBandTo(int topTwips);
  // Closing at program exit leaves the menu entry as it is.
  void closeForShutdown();

  // DisplayWindow
  bool isShown() const override { return isVisible(); }
  State windowState() const override;
  void setWindowStateTo(State state) override;
  QRect geometryTwips() const override;
  void setGeometryTwips(const QRect& rect) override;
  void showDisplay() override;
  void hideDisplay() override { hide(); }
  void bringToFront() override;
  void render(const DisplayContent& content) override;
  void centerBand() override;
  void showInfo(const QString& text) override;
  void hideInfo() override;

 protected:
  bool event(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void relayout();
  void applyColors();
  void loadPicture(const QString& path);
  void watchChildren();
  void updateProgress();
  void updateClock();
  void fudgeBoxClicked();

  Session& m_session;
  DisplayContent m_content;
  DisplayBand* m_band;
  QLabel* m_previousHeading;
  QLabel* m_upNextHeading;
  std::array<QLabel*, DisplayContent::kPreviousRows> m_previous{};
  std::array<QLabel*, DisplayContent::kPreviousRows> m_previousCountry{};
  std::array<QLabel*, DisplayContent::kUpNextRows> m_upNext{};
  std::array<QLabel*, DisplayContent::kUpNextRows> m_upNextColumn{};
  std::array<QLabel*, DisplayContent::kUpNextRows> m_overlay{};
  // Eight key boxes; render clears those past the content's key list, and relayout hides them.
  std::array<QLabel*, 8> m_key{};
  QLabel* m_picture;
  QLabel* m_notice;
  QWidget* m_info;
  QLabel* m_infoText;
  QPlainTextEdit* m_fudgeBox;
  QLabel* m_fudgeExplain;
  // False when the screen-height box opens; the first press in it sets this and clears the
  // instructions, and the second press clears it and takes the text.
  bool m_fudgeTyping = false;
  QString m_picturePath;
  QSize m_pictureSize;
  int m_bandTop = 0;
  // False until relayout, centerBand or a drag places the band; until then the stored centre ratio
  // decides.
  bool m_bandPlaced = false;
  bool m_dragging = false;
  // Pixels from the band top down to the press that started the drag.
  int m_dragOffset = 0;
  bool m_shuttingDown = false;
  // Set by bringToFront when the window was not active, and cleared by the next WindowActivate.
  bool m_activatingItself = false;
};

}  // namespace kestra
