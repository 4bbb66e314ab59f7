#include "playback/ui/ToneControlWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "playback/PlaybackControls.h"
#include "playback/ToneControl.h"

namespace kestra {

// Builds a pale yellow top-level window with four tone sliders from 0 to 20, six preset buttons, a
// preset name box and four action buttons. The sliders sync both ways with PlaybackControls by
// band index. Preset work goes to ToneControl: pressing a preset, saving or deleting by the name
// box text, and resetting. ToneControl's buttonsChanged and nameBoxChanged signals rewrite the
// button captions and the name box. Done only hides the window, and showAndRefresh has ToneControl
// refresh the captions before showing it again.
ToneControlWindow::ToneControlWindow(PlaybackControls& controls, ToneControl& tone, QWidget* parent)
    : QWidget(parent, Qt::Window), m_tone(tone) {
  setObjectName(QStringLiteral("ToneControl"));
  setWindowTitle(QStringLiteral("Tone Control"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(255, 255, 192));
  setPalette(pal);
  // The sizes are written as fifteenths.
  resize(3540 / 15, 4050 / 15);

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const char* names[4] = {"Bass", "Midrange", "Treble", "Reverb"};
  // The band index from 0 to 3 follows the names array and is captured by value, so each slider
  // reports its own band.
  for (int band = 0; band < 4; ++band) {
    grid->addWidget(new QLabel(QString::fromLatin1(names[band]), this), band, 0);
    auto* s = new QSlider(Qt::Horizontal, this);
    s->setObjectName(QStringLiteral("tone%1").arg(band));
    s->setRange(0, 20);
    s->setInvertedAppearance(true);  // 20 at the left end
    s->setValue(controls.toneSlider(band));
    grid->addWidget(s, band, 1);
    connect(s, &QSlider::valueChanged, &controls,
            [&controls, band](int v) { controls.setToneSlider(band, v); });
    m_sliders[static_cast<std::size_t>(band)] = s;
  }
  connect(&controls, &PlaybackControls::toneSliderChanged, this,
          [this](int band, int v) { m_sliders[static_cast<std::size_t>(band)]->setValue(v); });
  layout->addLayout(grid);

  layout->addWidget(new QLabel(QStringLiteral("Presets"), this));
  for (int i = 0; i < 6; ++i) {
    auto* b = new QPushButton(this);
    b->setObjectName(QStringLiteral("preset%1").arg(i));
    // i is captured by value, so each button presses its own preset slot.
    connect(b, &QPushButton::clicked, this, [this, i] { m_tone.pressButton(i); });
    layout->addWidget(b);
    m_presets[static_cast<std::size_t>(i)] = b;
  }
  layout->addWidget(new QLabel(QStringLiteral("Preset Name"), this));
  m_name = new QLineEdit(this);
  // The box limits typing to ToneControl's maximum name length.
  m_name->setMaxLength(ToneControl::kMaxNameLength);
  layout->addWidget(m_name);
  connect(m_name, &QLineEdit::textEdited, &m_tone, &ToneControl::setNameBox);
  // The box is written only when the text differs, so echoes of the user's own typing do not reset
  // the cursor.
  connect(&m_tone, &ToneControl::nameBoxChanged, m_name, [this](const QString& n) {
    if (m_name->text() != n) m_name->setText(n);
  });

  auto* row = new QGridLayout;
  auto* save = new QPushButton(QStringLiteral("&Save Preset"), this);
  auto* remove = new QPushButton(QStringLiteral("&Delete Preset"), this);
  auto* reset = new QPushButton(QStringLiteral("&Reset"), this);
  auto* done = new QPushButton(QStringLiteral("&Done"), this);
  row->addWidget(save, 0, 0);
  row->addWidget(remove, 0, 1);
  row->addWidget(reset, 1, 0);
  row->addWidget(done, 1, 1);
  layout->addLayout(row);
  // Save and Delete use the name box text at the moment of the click.
  connect(save, &QPushButton::clicked, this, [this] { m_tone.savePreset(m_name->text()); });
  connect(remove, &QPushButton::clicked, this, [this] { m_tone.deletePreset(m_name->text()); });
  connect(reset, &QPushButton::clicked, &m_tone, &ToneControl::reset);
  connect(done, &QPushButton::clicked, this, &QWidget::hide);

  layout->addWidget(new QLabel(QStringLiteral("* Preset #1 is always loaded at player start."), this));
  layout->addWidget(new QLabel(QStringLiteral("Use a ~ (tilde character) as the first letter"), this));
  layout->addWidget(new QLabel(QStringLiteral("of the preset name to insure that it is first."), this));

  connect(&m_tone, &ToneControl::buttonsChanged, this, &ToneControlWindow::refreshButtons);
  refreshButtons();
}

void ToneControlWindow::refreshButtons() {
  const QStringList& captions = m_tone.buttonCaptions();
  // QStringList::value returns an empty string past the end of the list, so fewer than six
  // captions leave the remaining buttons blank.
  for (int i = 0; i < 6; ++i) m_presets[static_cast<std::size_t>(i)]->setText(captions.value(i));
}

void ToneControlWindow::showAndRefresh() {
  // The captions are refreshed from ToneControl before the window is shown, so it opens with
  // current preset names.
  m_tone.refreshButtons();
  show();
  raise();
}

}  // namespace kestra
