/*
 * Lays out the tempo and volume sliders with their captions and keeps them in two-way sync with
 * PlaybackControls. Moving a slider sets the control's value, and the control's change signals set
 * the slider back. The percent label is filled from tempoPercentText at construction and on every
 * tempoSliderChanged signal. Reset and Save this Tempo go to TempoVolumeControl.
 */
#include "playback/ui/TempoVolumePanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "playback/PlaybackControls.h"
#include "playback/TempoVolumeControl.h"

namespace kestra {

TempoVolumePanel::TempoVolumePanel(PlaybackControls& controls, TempoVolumeControl& logic,
                                   QWidget* parent)
    : QWidget(parent), m_controls(controls) {
  setObjectName(QStringLiteral("TempoVolumePanel"));
  auto* grid = new QGridLayout(this);

  grid->addWidget(new QLabel(QStringLiteral("TrueTempo"), this), 0, 0);
  m_tempo = new QSlider(Qt::Horizontal, this);
  m_tempo->setObjectName(QStringLiteral("tempoSlider"));
  // The range comes from PlaybackControls' constants, and the starting value is read from it once;
  // after that the signals keep the two in step.
  m_tempo->setRange(PlaybackControls::kTempoMin, PlaybackControls::kTempoMax);
  m_tempo->setSingleStep(1);
  m_tempo->setPageStep(5);
  m_tempo->setValue(controls.tempoSlider());
  grid->addWidget(m_tempo, 0, 1);
  // The label starts from the same slider value as the slider, so the two agree before any signal
  // arrives.
  m_percent = new QLabel(PlaybackControls::tempoPercentText(controls.tempoSlider()), this);
  m_percent->setObjectName(QStringLiteral("tempoPercent"));
  m_percent->setMinimumWidth(40);
  m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(m_percent, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("%"), this), 0, 3);
  auto* reset = new QPushButton(QStringLiteral("Reset"), this);
  grid->addWidget(reset, 0, 4);
  auto* save = new QPushButton(QStringLiteral("Save this Tempo"), this);
  grid->addWidget(save, 0, 5);
  // These labels only show the keys; nothing in this panel binds them.
  grid->addWidget(new QLabel(QStringLiteral("F5   F6   F7"), this), 1, 1);

  grid->addWidget(new QLabel(QStringLiteral("Volume"), this), 2, 0);
  m_volume = new QSlider(Qt::Horizontal, this);
  m_volume->setObjectName(QStringLiteral("volumeSlider"));
  m_volume->setRange(PlaybackControls::kVolumeMin, PlaybackControls::kVolumeMax);
  // The arrow keys move volume by 100 and page keys by 300, unlike tempo's 1 and 5.
  m_volume->setSingleStep(100);
  m_volume->setPageStep(300);
  m_volume->setValue(controls.volumeSlider());
  grid->addWidget(m_volume, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Shft+F6   Shft+F7"), this), 3, 1);

  // A slider move sets the control. When the control echoes the value back, QSlider::setValue
  // emits nothing for an equal value, so the round trip stops there.
  connect(m_tempo, &QSlider::valueChanged, &controls, &PlaybackControls::setTempoSlider);
  connect(m_volume, &QSlider::valueChanged, &controls, &PlaybackControls::setVolumeSlider);
  // External tempo changes update both the slider and the percent text, so the two never disagree.
  connect(&controls, &PlaybackControls::tempoSliderChanged, this, [this](int v) {
    m_tempo->setValue(v);
    m_percent->setText(PlaybackControls::tempoPercentText(v));
  });
  connect(&controls, &PlaybackControls::volumeSliderChanged, m_volume, &QSlider::setValue);
  connect(reset, &QPushButton::clicked, &logic, &TempoVolumeControl::resetTempo);
  connect(save, &QPushButton::clicked, &logic, &TempoVolumeControl::saveTempo);
}

}  // namespace kestra
