#pragma once

#include <array>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace kestra {

class History;

// "Magic Programmer": fills the Program queue by itself up to an end time
// from the dances the frequency count found played often enough, one dance
// a tick, by type probabilities, an energy that never repeats and a
// complexity that rises as the evening goes on; it starts playing when it
// puts the first dance into an empty queue.
class MagicProgrammer : public QObject {
  Q_OBJECT
 public:
  enum class State { Closed, Idle, Running, Stopped };
  static constexpr int kTypes = 8;
  static constexpr int kFastTick = 100;   // ms, while the queue is short
  static constexpr int kSlowTick = 2000;  // ms, with ten rows queued

  // A uniform random number in [0, 1). One generator serves every draw.
  using Uniform = std::function<double()>;

  // A frequency-count entry the run may use.
  struct PoolEntry {
    QString name;   // as counted: upper case, cut
    int count = 0;
    QString dance;  // the display name it stands for; empty when none
    int type = 0, energy = 0, complexity = 0;
    bool used = false;  // queued, or standing for no dance
  };

  explicit MagicProgrammer(History& history, QObject* parent = nullptr);

  void setRandom(Uniform uniform) { m_uniform = std::move(uniform); }

  // Opening: the end time three hours from now, the obscurity slider from
  // "frequency_count.txt" (missing or empty: 1), every type slider at 50.
  void open();
  // Closing stops the run.
  void close();
  State state() const { return m_state; }
  bool isOpen() const { return m_state != State::Closed; }

  // Step 2: the end time (hour 1..12, minute as typed, "AM"/"PM").
  int endHour() const { return m_endHour; }
  const QString& endMinute() const { return m_endMinute; }
  const QString& amPm() const { return m_amPm; }
  void setEndTime(int hour, const QString& minute, const QString& amPm = QStringLiteral("PM"));
  // Step 3: the obscurity slider runs from Min (more common) to 1.
  int obscurityMin() const { return m_obscurityMin; }
  int obscurity() const { return m_obscurity; }
  void setObscurity(int value);
  // Step 4: type 1..8, 0..100. Untouched since the opening, they take the
  // pool's own mix at Run.
  int slider(int type) const { return m_sliders[static_cast<std::size_t>(type - 1)]; }
  void setSlider(int type, int value);
  QString typeCaption(int type) const;

  // Step 5.
  QString runCaption() const;  // "&Run", "Running", "&Continue"
  bool runEnabled() const { return m_state != State::Running; }
  bool stopEnabled() const { return m_state == State::Running; }
  // The end time boxes and the obscurity slider.
  bool settingsEnabled() const { return m_state != State::Running; }
  // The "Thinking" box: RGB (0, key, 0) of the last target; -1 for the
  // window's colour.
  int indicatorColor() const { return m_indicator; }

  void runPressed();
  void stopPressed();
  // The tick of auto_program_timer.
  void magicTick();
  QTimer& timer() { return m_timer; }

  const std::vector<PoolEntry>& pool() const { return m_pool; }
  int sessionMinutes() const { return m_sessionMinutes; }
  const QDateTime& endTime() const { return m_endTime; }
  // The dances this window queued, in order.
  const QStringList& added() const { return m_added; }
  // The energy of the last target (0 before the first).
  int lastEnergy() const { return m_lastEnergy; }

  // pickRandom (a, b): a whole number from a to b.
  int pickRandom(int a, int b);
  // Minutes from `now` to the end time boxes, with the hour taken on a
  // 12-hour clock; nullopt when the minute box holds no minute.
  std::optional<int> minutesUntilEnd(const QDateTime& now) const;

 Q_SIGNALS:
  void changed();
  void closed();

 private:
  friend class History;
  void followDatabase();
  bool readPool();
  bool start();
  double uniform();
  void setIndicator(int color);
  // Seconds the queue's rows will play, with a pause after each dance.
  long long queuedSeconds() const;

  History& m_history;
  State m_state = State::Closed;
  Uniform m_uniform;
  std::mt19937 m_engine;
  QTimer m_timer;

  int m_endHour = 12;
  QString m_endMinute = QStringLiteral("00");
  QString m_amPm = QStringLiteral("PM");
  int m_obscurityMin = 1;
  int m_obscurity = 1;
  std::array<int, kTypes> m_sliders{};
  bool m_slidersTouched = false;
  int m_indicator = -1;

  std::vector<PoolEntry> m_pool;
  int m_sessionMinutes = 0;
  QDateTime m_endTime;
  QDateTime m_openTime;
  int m_lastEnergy = 0;
  QStringList m_added;
};

}  // namespace kestra
