/*
 * Builds the Magic Programmer window as a view over a MagicProgrammer: five step groups whose
 * edits go straight to the model's setters, and a refresh that rereads everything from the model
 * when it signals changed. The m_refreshing flag keeps refresh's own widget updates from being
 * sent back to the model as edits. The model's closed signal hides the window and emits closed.
 * The window's own close goes through the model when it is open, so closed is emitted once either
 * way.
 */
#include "history/ui/MagicProgrammerWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "history/MagicProgrammer.h"
#include "programming/ui/StoredColor.h"

namespace kestra {

namespace {

// Plain text, so a caption is never read as rich text.
QLabel* plain(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

MagicProgrammerWindow::MagicProgrammerWindow(MagicProgrammer& magic, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_magic(magic) {
  setObjectName(QStringLiteral("MagicProgrammerWindow"));
  setWindowTitle(QStringLiteral("Magic Programmer"));
  auto* layout = new QVBoxLayout(this);

  auto* step1 = new QGroupBox(QStringLiteral("Step 1"), this);
  auto* s1 = new QHBoxLayout(step1);
  auto* text1 = plain(QStringLiteral("Click the button at right to run a frequency count.   Run the "
                                     "frequency count over a 6 month to 1 year period.  Press "
                                     "'save' in the frequency count window.  "),
                      step1);
  text1->setWordWrap(true);
  m_frequency = new QPushButton(QStringLiteral("&Frequency Count"), step1);
  s1->addWidget(text1, 1);
  s1->addWidget(m_frequency);
  layout->addWidget(step1);

  auto* step2 = new QGroupBox(QStringLiteral("Step 2: Specify session end time"), this);
  auto* s2 = new QHBoxLayout(step2);
  m_hour = new QSpinBox(step2);
  m_hour->setRange(1, 12);
  m_minute = new QComboBox(step2);
  // Editable, so a minute outside the five-minute steps 00..55 can be typed.
  m_minute->setEditable(true);
  for (int m = 0; m < 60; m += 5) m_minute->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
  m_amPm = new QComboBox(step2);
  m_amPm->addItems({QStringLiteral("AM"), QStringLiteral("PM")});
  s2->addWidget(m_hour);
  s2->addWidget(plain(QStringLiteral(":"), step2));
  s2->addWidget(m_minute);
  s2->addWidget(m_amPm);
  s2->addStretch(1);
  layout->addWidget(step2);

  auto* step3 = new QGroupBox(QStringLiteral("Step 3: Set the obscurity probability of dances chosen."), this);
  auto* s3 = new QGridLayout(step3);
  // Left is the common end (its value the highest), right the obscure end.
  m_obscurity = new QSlider(Qt::Horizontal, step3);
  // refresh sets the range to 1..obscurityMin, and the labels at the two ends show those bounds.
  m_obscurity->setInvertedAppearance(true);
  m_obscurityMin = plain(QString(), step3);
  m_obscurityValue = new QLineEdit(step3);
  m_obscurityValue->setReadOnly(true);
  m_obscurityValue->setFixedWidth(48);
  s3->addWidget(plain(QStringLiteral("More Common"), step3), 0, 0);
  s3->addWidget(plain(QStringLiteral("Minimum frequency used"), step3), 0, 1, Qt::AlignCenter);
  s3->addWidget(plain(QStringLiteral("More Obscure"), step3), 0, 2, Qt::AlignRight);
  s3->addWidget(m_obscurityMin, 1, 0);
  s3->addWidget(m_obscurity, 1, 1);
  s3->addWidget(plain(QStringLiteral("1"), step3), 1, 2);
  s3->addWidget(m_obscurityValue, 1, 3);
  layout->addWidget(step3);

  auto* step4 = new QGroupBox(QStringLiteral("Step 4: Set the probabilities of playing each type of dance"), this);
  auto* s4 = new QGridLayout(step4);
  s4->addWidget(plain(QStringLiteral("Lower"), step4), 0, 1);
  s4->addWidget(plain(QStringLiteral("Higher"), step4), 0, 2, Qt::AlignRight);
  // Types are numbered 1..8 here and in the model; the arrays hold type t at index t-1.
  for (int t = 1; t <= 8; ++t) {
    auto* label = plain(QString(), step4);
    auto* slider = new QSlider(Qt::Horizontal, step4);
    slider->setRange(0, 100);
    slider->setObjectName(QStringLiteral("magicType%1").arg(t));
    connect(slider, &QSlider::valueChanged, this, [this, t](int v) {
      // Ignored while refresh writes the model's value back, so the model hears only the user's
      // moves.
      if (!m_refreshing) m_magic.setSlider(t, v);
    });
    s4->addWidget(label, t, 0);
    s4->addWidget(slider, t, 1, 1, 2);
    m_typeLabels[static_cast<std::size_t>(t - 1)] = label;
    m_types[static_cast<std::size_t>(t - 1)] = slider;
  }
  layout->addWidget(step4);

  auto* step5 = new QGroupBox(QStringLiteral("Step 5: Start the Magic Programmer"), this);
  auto* s5 = new QHBoxLayout(step5);
  m_run = new QPushButton(QStringLiteral("&Run"), step5);
  m_stop = new QPushButton(QStringLiteral("&Stop "), step5);
  m_indicator = new QLabel(QStringLiteral("Thinking"), step5);
  m_indicator->setObjectName(QStringLiteral("magicIndicator"));
  m_indicator->setAlignment(Qt::AlignCenter);
  m_indicator->setMinimumWidth(90);
  m_indicator->setAutoFillBackground(true);
  s5->addWidget(m_run);
  s5->addWidget(m_stop);
  s5->addStretch(1);
  s5->addWidget(m_indicator);
  layout->addWidget(step5);

  connect(&m_magic, &MagicProgrammer::changed, this, &MagicProgrammerWindow::refresh);
  connect(&m_magic, &MagicProgrammer::closed, this, [this] {
    hide();
    Q_EMIT closed();
  });
  connect(m_frequency, &QPushButton::clicked, this, &MagicProgrammerWindow::frequencyCountRequested);
  connect(m_obscurity, &QSlider::valueChanged, this, [this](int v) {
    if (!m_refreshing) m_magic.setObscurity(v);
  });
  // The boxes reach the run as they are typed.
  const auto endTimeEdited = [this] {
    if (!m_refreshing) takeEndTime();
  };
  // Any of the three boxes sends all three, since setEndTime takes hour, minute and AM/PM
  // together.
  connect(m_hour, &QSpinBox::valueChanged, this, endTimeEdited);
  connect(m_minute, &QComboBox::currentTextChanged, this, endTimeEdited);
  connect(m_amPm, &QComboBox::currentTextChanged, this, endTimeEdited);
  connect(m_run, &QPushButton::clicked, this, [this] {
    // Taken again before running, so the boxes as shown are used even when no edit reached the
    // model.
    takeEndTime();
    m_magic.runPressed();
  });
  connect(m_stop, &QPushButton::clicked, this, [this] { m_magic.stopPressed(); });
}

void MagicProgrammerWindow::openAndShow() {
  // The model opens first so that refresh reads its opened state.
  m_magic.open();
  refresh();
  show();
  raise();
  activateWindow();
}

void MagicProgrammerWindow::takeEndTime() {
  m_magic.setEndTime(m_hour->value(), m_minute->currentText(), m_amPm->currentText());
}

void MagicProgrammerWindow::refresh() {
  // Each setter below emits its widget's signal. Without the flag, setting the hour would send
  // setEndTime with the minute and AM/PM not yet updated, overwriting the model's values.
  m_refreshing = true;
  m_hour->setValue(m_magic.endHour());
  m_minute->setCurrentText(m_magic.endMinute());
  m_amPm->setCurrentText(m_magic.amPm());
  // The range is set before the value, since setValue clamps to the range: a value of 40 under an
  // old maximum of 30 would stay at 30.
  m_obscurity->setRange(1, m_magic.obscurityMin());
  m_obscurity->setValue(m_magic.obscurity());
  m_obscurityMin->setText(QString::number(m_magic.obscurityMin()));
  m_obscurityValue->setText(QString::number(m_magic.obscurity()));
  for (int t = 1; t <= 8; ++t) {
    const QString caption = m_magic.typeCaption(t);
    // An empty caption from the model shows as "Type N", such as "Type 3".
    typeLabel(t)->setText(caption.isEmpty() ? QStringLiteral("Type %1").arg(t) : caption);
    typeSlider(t)->setValue(m_magic.slider(t));
  }
  m_run->setText(m_magic.runCaption());
  m_run->setEnabled(m_magic.runEnabled());
  m_stop->setEnabled(m_magic.stopEnabled());
  // The end time boxes and the obscurity slider are enabled and disabled together.
  for (QWidget* w : {static_cast<QWidget*>(m_hour), static_cast<QWidget*>(m_minute),
                     static_cast<QWidget*>(m_amPm), static_cast<QWidget*>(m_obscurity)})
    w->setEnabled(m_magic.settingsEnabled());
  QPalette palette = m_indicator->palette();
  // A negative color index means no color, so the label takes the window's own background;
  // otherwise it takes the stored color of that index. setAutoFillBackground in the constructor
  // makes the label paint this Window color.
  palette.setColor(QPalette::Window, m_magic.indicatorColor() < 0
                                         ? this->palette().color(QPalette::Window)
                                         : storedColor(m_magic.indicatorColor()));
  m_indicator->setPalette(palette);
  m_refreshing = false;
}

void MagicProgrammerWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // Closing the model emits its closed signal, which hides the window and emits closed. A closed
  // model sends no such signal, so closed is emitted here instead.
  if (m_magic.isOpen()) m_magic.close();
  else Q_EMIT closed();
}

}  // namespace kestra
