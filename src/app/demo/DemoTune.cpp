/*
 * Makes up a tune from a seed and turns it into sound or a MIDI file. The constructor draws a
 * mode, a tonic and two four-bar phrases from a Mersenne Twister seeded with the seed, so the same
 * arguments always give the same notes. It lays them out, with a bass line, in m_notes and
 * m_seconds. render and midiFile only read those two members.
 */
#include "app/demo/DemoTune.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace kestra::demo {
namespace {

struct Meter {
  std::vector<double> beats;  // lengths of the beats of a bar, in eighth notes
};

// Any value other than 0 to 3, not just 4, falls to four beats of two eighths.
Meter meterOf(int meter) {
  switch (meter) {
    case 0: return {{3, 2, 2}};
    case 1: return {{2, 2}};
    case 2: return {{2, 2, 2}};
    case 3: return {{3, 3}};
    default: return {{2, 2, 2, 2}};
  }
}

}  // namespace

DemoTune::DemoTune(std::uint32_t seed, int meter, double beatsPerMinute, double seconds) {
  std::mt19937 rng(seed);
  // Modes with a folk flavour: harmonic minor, Dorian, major, Phrygian dominant.
  const std::vector<std::vector<int>> modes = {
      {0, 2, 3, 5, 7, 8, 11}, {0, 2, 3, 5, 7, 9, 10}, {0, 2, 4, 5, 7, 9, 11}, {0, 1, 4, 5, 7, 8, 10}};
  const std::vector<int>& mode = modes[rng() % modes.size()];
  const int tonic = 57 + static_cast<int>(rng() % 8);  // A3..E4
  const Meter m = meterOf(meter);
  // Beats per minute count quarter notes: at 120 an eighth lasts 0.25 s, so the 7/8 bar of 3+2+2
  // eighths lasts 1.75 s.
  const double eighth = 30.0 / beatsPerMinute;  // an eighth note in seconds
  double barLength = 0;
  for (double b : m.beats) barLength += b * eighth;

  const auto pitchOf = [&](int degree) {
    const int size = static_cast<int>(mode.size());
    // Floor division, so negative degrees go down an octave. With seven steps, degree -2 gives
    // octave -1 and step 5, and degree 9 gives octave 1 and step 2.
    const int octave = degree >= 0 ? degree / size : -((-degree + size - 1) / size);
    const int step = degree - octave * size;
    return tonic + 12 + 12 * octave + mode[static_cast<std::size_t>(step)];
  };

  // Two phrases of four bars (A and B), each played twice, as often as fits.
  std::vector<std::vector<std::pair<int, double>>> phrases(2);  // (degree, eighths)
  for (int p = 0; p < 2; ++p) {
    int degree = p == 0 ? 0 : 4;
    for (int bar = 0; bar < 4; ++bar) {
      for (double beat : m.beats) {
        // In two cases out of three a beat is split in two: a 3 becomes 2+1 and a 2 becomes 1+1.
        const bool split = beat >= 2 && rng() % 3 != 0;
        const std::vector<double> parts = split ? (beat == 3 ? std::vector<double>{2, 1}
                                                             : std::vector<double>{1, 1})
                                                : std::vector<double>{beat};
        for (double part : parts) {
          // Each note moves -2 to +2 scale steps from the last one and is kept within degrees -2
          // to 9.
          degree += static_cast<int>(rng() % 5) - 2;
          degree = std::clamp(degree, -2, 9);
          phrases[static_cast<std::size_t>(p)].push_back({degree, part});
        }
      }
    }
    phrases[static_cast<std::size_t>(p)].back().first = p == 0 ? 4 : 0;  // half and full close
  }

  const double phraseSeconds = 4 * barLength;
  // Each round plays A A B B, so it lasts four phrases. At 120 in 7/8 a phrase lasts 7 s and a
  // round 28 s, so 60 seconds gives round(2.14) = 2 rounds; there is always at least one round.
  const int rounds = std::max(1, static_cast<int>(std::round(seconds / (4 * phraseSeconds))));
  double t = 0;
  for (int r = 0; r < rounds; ++r) {
    for (int p : {0, 0, 1, 1}) {
      double at = t;
      for (const auto& [degree, eighths] : phrases[static_cast<std::size_t>(p)]) {
        const double len = eighths * eighth;
        m_notes.push_back({pitchOf(degree), at, len * 0.92, 0.8, false});
        at += len;
      }
      // The bass: the tonic or the fifth on every beat.
      double beatAt = t;
      int beatIndex = 0;
      for (int bar = 0; bar < 4; ++bar) {
        for (double beat : m.beats) {
          // The pitch reads beatIndex before the increment and the velocity after it. So the first
          // beat is the tonic at 0.7, the second the fifth at 0.55, and so on.
          const int pitch = tonic - 12 + ((beatIndex++ % 2 == 1) ? 7 : 0);
          m_notes.push_back({pitch, beatAt, beat * eighth * 0.6, beatIndex % 2 ? 0.7 : 0.55, true});
          beatAt += beat * eighth;
        }
      }
      t += phraseSeconds;
    }
  }
  // The closing melody and bass notes last one bar, and the total length adds that bar after the
  // last round.
  m_notes.push_back({pitchOf(0), t, 2 * barLength * 0.5, 0.8, false});
  m_notes.push_back({tonic - 12, t, 2 * barLength * 0.5, 0.7, true});
  m_seconds = t + barLength;
}

std::vector<float> DemoTune::render(int sampleRate) const {
  // The buffer holds one sample more than the rounded-up length. Each note's loop also stops at
  // its end, so a release running past it is cut.
  std::vector<float> out(static_cast<std::size_t>(std::ceil(m_seconds * sampleRate)) + 1, 0.0f);
  constexpr double twoPi = 2 * std::numbers::pi;
  const double dt = 1.0 / sampleRate;
  // An accordion-like reed for the tune, a round bass below it.
  const double harmonics[] = {1.0, 0.45, 0.3, 0.18, 0.1};
  // The vibrato's sine turns by a fixed angle per sample.
  const double vibratoCos = std::cos(twoPi * 5.5 * dt), vibratoSin = std::sin(twoPi * 5.5 * dt);
  for (const Note& n : m_notes) {
    // Equal temperament from MIDI note 69 at 440 Hz: note 81 gives 880 Hz.
    const double hz = 440.0 * std::pow(2.0, (n.pitch - 69) / 12.0);
    const std::size_t first = static_cast<std::size_t>(n.start * sampleRate);
    // Each note is played for 0.08 s past its length; during that release, env falls linearly to
    // zero.
    const std::size_t count = static_cast<std::size_t>((n.length + 0.08) * sampleRate);
    const int kinds = n.bass ? 2 : 5;
    const double gain = n.velocity * (n.bass ? 0.22 : 0.14);
    // The decay, exp(-rate t), one factor per sample.
    const double decayStep = std::exp(-(n.bass ? 3.0 : 6.0) * dt);
    double decay = 1.0;
    double vibSin = 0.0, vibCos = 1.0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
      const double t = static_cast<double>(i) * dt;
      // The attack is 12 ms and linear. The tune's decay only takes the level down to 0.85, while
      // the bass decays fully.
      double env = std::min(1.0, t / 0.012);
      if (t > n.length) env *= std::max(0.0, 1.0 - (t - n.length) / 0.08);
      env *= n.bass ? decay : 0.85 + 0.15 * decay;
      const double vibrato = n.bass ? 0 : 0.004 * vibSin;
      // The fundamental once; the overtones by sin((k+1)x) = 2 cos x sin kx - sin((k-1)x).
      const double x = twoPi * hz * t * (1 + vibrato);
      const double s1 = std::sin(x), c2 = 2 * std::cos(x);
      double before = 0.0, current = s1, v = harmonics[0] * s1;
      for (int h = 1; h < kinds; ++h) {
        const double next = c2 * current - before;
        before = current;
        current = next;
        v += harmonics[h] * current;
      }
      out[first + i] += static_cast<float>(v * env * gain);
      decay *= decayStep;
      // This turns (vibCos, vibSin) by the fixed angle per sample, so vibSin follows a 5.5 Hz sine
      // without calling sin for each sample. The vibrato scales the tune's phase by up to 0.4 %.
      const double turned = vibSin * vibratoCos + vibCos * vibratoSin;
      vibCos = vibCos * vibratoCos - vibSin * vibratoSin;
      vibSin = turned;
    }
  }
  return out;
}

QByteArray DemoTune::midiFile() const {
  // One track: the tune on a clarinet (channel 0), the bass (channel 1).
  struct Event {
    long long tick;
    QByteArray bytes;
  };
  const double ticksPerSecond = 960;  // 480 per quarter at 120 beats per minute
  std::vector<Event> events;
  events.push_back({0, QByteArray::fromHex("C047")});  // program 72: clarinet
  events.push_back({0, QByteArray::fromHex("C121")});  // program 33: acoustic bass
  for (const Note& n : m_notes) {
    const char channel = n.bass ? 1 : 0;
    // Velocity 0..1 is scaled by 110 and kept in 1..127: 0.8 gives 88, and 0.55 gives 60.
    const char velocity = static_cast<char>(std::clamp(static_cast<int>(n.velocity * 110), 1, 127));
    // Each note gives a note-on (0x90 with the channel) at its start and a note-off (0x80,
    // velocity 0) at its end.
    events.push_back({std::llround(n.start * ticksPerSecond),
                      QByteArray(1, static_cast<char>(0x90 | channel)) + char(n.pitch) + velocity});
    events.push_back({std::llround((n.start + n.length) * ticksPerSecond),
                      QByteArray(1, static_cast<char>(0x80 | channel)) + char(n.pitch) + char(0)});
  }
  // The melody and bass notes of a phrase are pushed in separate runs, so the events must be
  // sorted by time. The stable sort keeps equal ticks in push order, which keeps the two program
  // changes first.
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.tick < b.tick; });
  QByteArray track;
  long long last = 0;
  // Writes v as a MIDI variable-length number: seven bits per byte, the most significant byte
  // first, with the high bit set on every byte but the last. For example, 200 becomes 0x81 0x48.
  const auto varLen = [&track](long long v) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(v & 0x7F);
    while (v >>= 7) bytes[n++] = static_cast<char>((v & 0x7F) | 0x80);
    while (n) track += bytes[--n];
  };
  varLen(0);
  track += QByteArray::fromHex("FF510307A120");  // 120 beats per minute
  for (const Event& e : events) {
    // Each event is written with the number of ticks since the one before it.
    varLen(e.tick - last);
    last = e.tick;
    track += e.bytes;
  }
  varLen(0);
  track += QByteArray::fromHex("FF2F00");
  QByteArray smf("MThd");
  smf += QByteArray::fromHex("00000006" "0000" "0001" "01E0");
  smf += "MTrk";
  const quint32 size = static_cast<quint32>(track.size());
  // The track's length is written as four bytes, the most significant byte first.
  for (int shift : {24, 16, 8, 0}) smf += static_cast<char>((size >> shift) & 0xFF);
  return smf + track;
}

}  // namespace kestra::demo
