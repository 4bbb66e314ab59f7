#pragma once

#include <memory>
#include <vector>

#include <QHash>
#include <QString>

#include "playback/engine/AudioSource.h"

struct AVChannelLayout;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace kestra::audio {

// Any file FFmpeg decodes: MP3, MP2, WAV, AIFF, AU, WMA/ASF, M4A/AAC and
// tracker modules (through libopenmpt). Opening reads every packet once
// (no decoding) to build an index of where each packet's samples fall;
// that gives the exact length and lets a seek start decoding a couple of
// packets early and drop samples up to the exact frame, for MP3 too.
class FfmpegSource : public AudioSource {
 public:
  // nullptr when no decoder opens the file.
  static std::unique_ptr<FfmpegSource> open(const QString& path);
  ~FfmpegSource() override;

  FrameCount lengthFrames() const override { return m_length; }
  FrameCount position() const override { return m_position; }
  FrameCount read(float* out, FrameCount frames) override;
  bool seek(FrameCount frame) override;

  // The source's own sample rate (before conversion to 44100 Hz).
  int sourceRate() const { return m_sourceRate; }

 private:
  struct Packet {
    std::int64_t pos = -1;
    std::int64_t pts = 0;
    std::int64_t start = 0;  // first kept sample, in source samples
    int count = 0;           // kept samples
    int skipFront = 0;       // samples dropped at the start of its frame
  };

  FfmpegSource() = default;
  bool openContext(const QString& path);
  void closeContext();
  bool reopenAtStart();
  bool buildIndex();
  bool openResampler();
  bool openResampler(const AVChannelLayout& layout, int format);
  bool converterTakes(const AVFrame* frame);
  // Decodes the next packet's samples into the output queue; false at the end.
  bool decodeMore();
  void emitSamples(AVFrame* frame, int packetIndex);
  void appendConverted(const std::uint8_t* const* data, int samples);
  void appendSilence(FrameCount sourceSamples);
  int packetAtSample(std::int64_t sample) const;
  int identify(const AVPacket* packet, int fallback) const;
  FrameCount toOutput(std::int64_t sourceSample) const;

  QString m_path;
  AVFormatContext* m_format = nullptr;
  AVCodecContext* m_codec = nullptr;
  SwrContext* m_swr = nullptr;
  // What the converter takes in.
  int m_inChannels = 0;
  int m_inFormat = -1;
  static constexpr int kMaxChannels = 64;
  AVPacket* m_packet = nullptr;
  AVFrame* m_frame = nullptr;
  int m_stream = -1;
  int m_sourceRate = 0;
  bool m_byteSeekable = true;
  bool m_indexed = true;
  int m_preroll = 2;

  std::vector<Packet> m_index;
  // Packets found again by their byte position, or by their time stamp
  // where several share a position (one ASF packet carries many).
  QHash<std::int64_t, int> m_packetByPos;
  QHash<std::int64_t, int> m_packetByPts;
  bool m_positionsUnique = true;
  std::int64_t m_sourceLength = 0;  // kept source samples
  FrameCount m_length = 0;          // output frames at 44100 Hz

  // Decoding state.
  int m_nextPacket = 0;          // index of the next packet to be read
  int m_seekTarget = -1;         // after a seek: the packet decoding starts at
  bool m_reopenedForSeek = false;
  std::vector<int> m_inFlight;   // packets sent, frames not yet received
  bool m_demuxEnded = false;
  bool m_drained = false;
  std::vector<float> m_queue;    // converted frames waiting to be read
  std::size_t m_queueHead = 0;   // in floats
  FrameCount m_dropFrames = 0;   // output frames still to skip after a seek
  FrameCount m_position = 0;
  FrameCount m_produced = 0;     // frames handed out or dropped since the seek base
};

}  // namespace kestra::audio
