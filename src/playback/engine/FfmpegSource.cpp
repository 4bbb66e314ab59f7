/*
 * Decodes anything FFmpeg reads into interleaved float stereo at kSampleRate, with an exact length
 * and sample-exact seeks. open runs buildIndex over every audio packet once, recording where each
 * packet's kept samples fall, and then reopens the file for decoding. read takes converted frames
 * from m_queue and refills it through decodeMore. decodeMore matches each demuxed packet to its
 * index entry, decodes it, and passes the frames to emitSamples, which trims and converts them.
 * Any packet that cannot be decoded becomes silence of its indexed length, so positions stay
 * exact. seek places the demuxer a few packets early and sets m_dropFrames.
 */
#include "playback/engine/FfmpegSource.h"

#include <algorithm>
#include <cstring>

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace kestra::audio {
namespace {

// Samples to cut from the start and from the end of one packet's decoded frame.
struct SideTrim {
  int skip = 0;
  int discard = 0;
};

// The skip-samples side data begins with two little-endian 32-bit counts, the front skip and then
// the end discard. Missing or short side data means no trim.
SideTrim trimOf(const AVPacket* packet) {
  std::size_t size = 0;
  const std::uint8_t* data = av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
  if (!data || size < 10) return {};
  return {static_cast<int>(AV_RL32(data)), static_cast<int>(AV_RL32(data + 4))};
}

// Lossless intra-only codecs decode each packet on its own, so seeks need no preroll for them.
bool isPcm(AVCodecID id) {
  const AVCodecDescriptor* d = avcodec_descriptor_get(id);
  return d && (d->props & AV_CODEC_PROP_LOSSLESS) && (d->props & AV_CODEC_PROP_INTRA_ONLY);
}

}  // namespace

// The index pass consumes the demuxer, so the file is opened twice. The resampler is built only
// after the second open, from the codec's own layout and format.
std::unique_ptr<FfmpegSource> FfmpegSource::open(const QString& path) {
  std::unique_ptr<FfmpegSource> source(new FfmpegSource);
  source->m_path = path;
  if (!source->openContext(path)) return nullptr;
  if (!source->buildIndex()) return nullptr;
  // Decoding starts afresh at the beginning after the index pass.
  source->closeContext();
  if (!source->openContext(path) || !source->openResampler()) return nullptr;
  return source;
}

FfmpegSource::~FfmpegSource() {
  closeContext();
  swr_free(&m_swr);
}

// After a failure past this point, whatever was already allocated stays set for closeContext or
// the destructor to free. Every call resets the decoding state, so a reopen starts clean.
bool FfmpegSource::openContext(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  if (avformat_open_input(&m_format, name.constData(), nullptr, nullptr) < 0) {
    m_format = nullptr;
    return false;
  }
  // Without stream info the best-stream search and the codec parameters may be incomplete.
  if (avformat_find_stream_info(m_format, nullptr) < 0) return false;
  const AVCodec* decoder = nullptr;
  m_stream = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (m_stream < 0 || !decoder) return false;
  AVStream* st = m_format->streams[m_stream];
  m_codec = avcodec_alloc_context3(decoder);
  if (!m_codec || avcodec_parameters_to_context(m_codec, st->codecpar) < 0) return false;
  // The packet time base is copied from the stream, so that decoder and stream timestamps use the
  // same unit.
  m_codec->pkt_timebase = st->time_base;
  // Trimming (encoder delay, padding, edit lists) is done here from the
  // index, so that it holds after seeks too.
  m_codec->flags2 |= AV_CODEC_FLAG2_SKIP_MANUAL;
  if (avcodec_open2(m_codec, decoder, nullptr) < 0) return false;
  m_sourceRate = m_codec->sample_rate;
  if (m_sourceRate <= 0 || m_codec->ch_layout.nb_channels <= 0) return false;
  m_packet = av_packet_alloc();
  m_frame = av_frame_alloc();
  m_byteSeekable = !(m_format->iformat->flags & AVFMT_NO_BYTE_SEEK);
  m_indexed = std::strcmp(m_format->iformat->name, "libopenmpt") != 0;
  // Other codecs start decoding two packets before a seek target; the samples this produces before
  // the target are dropped.
  m_preroll = isPcm(m_codec->codec_id) ? 0 : 2;
  m_nextPacket = 0;
  m_inFlight.clear();
  m_demuxEnded = m_drained = false;
  return m_packet && m_frame;
}

// Each free call nulls its pointer, so closeContext can run again after a failed or partial open.
// The resampler is left alone.
void FfmpegSource::closeContext() {
  av_frame_free(&m_frame);
  av_packet_free(&m_packet);
  avcodec_free_context(&m_codec);
  if (m_format) avformat_close_input(&m_format);
}

bool FfmpegSource::reopenAtStart() {
  closeContext();
  return openContext(m_path);
}

// On success m_length holds the output length.
bool FfmpegSource::buildIndex() {
  if (!m_indexed) {
    // A module is rendered by its library; its length comes from there.
    if (m_format->duration == AV_NOPTS_VALUE || m_format->duration <= 0) return false;
    m_sourceLength = av_rescale(m_format->duration, m_sourceRate, AV_TIME_BASE);
    m_length = toOutput(m_sourceLength);
    return true;
  }
  AVStream* st = m_format->streams[m_stream];
  const AVRational perSample{1, m_sourceRate};
  std::vector<int> durations;
  std::vector<SideTrim> trims;
  std::vector<bool> discarded;
  bool missingDurations = false;
  while (av_read_frame(m_format, m_packet) >= 0) {
    if (m_packet->stream_index == m_stream) {
      Packet p;
      p.pos = m_packet->pos;
      p.pts = m_packet->pts != AV_NOPTS_VALUE ? m_packet->pts : m_packet->dts;
      // Durations are rescaled to source samples; zero marks a duration that is unknown.
      const std::int64_t d =
          m_packet->duration > 0 ? av_rescale_q(m_packet->duration, st->time_base, perSample) : 0;
      missingDurations |= d <= 0;
      durations.push_back(static_cast<int>(d));
      trims.push_back(trimOf(m_packet));
      discarded.push_back(m_packet->flags & AV_PKT_FLAG_DISCARD);
      m_index.push_back(p);
    }
    av_packet_unref(m_packet);
  }
  if (m_index.empty()) return false;

  // Here the frames received after sending packet k are counted as packet k's samples. Because
  // SKIP_MANUAL is set, these counts are untrimmed, like container durations.
  if (missingDurations) {
    // Some containers do not say how long a packet is: decode once to know.
    closeContext();
    if (!openContext(m_path)) return false;
    std::size_t k = 0;
    std::fill(durations.begin(), durations.end(), 0);
    while (av_read_frame(m_format, m_packet) >= 0) {
      if (m_packet->stream_index == m_stream && k < durations.size()) {
        if (avcodec_send_packet(m_codec, m_packet) >= 0) {
          while (avcodec_receive_frame(m_codec, m_frame) >= 0) durations[k] += m_frame->nb_samples;
        }
        ++k;
      }
      av_packet_unref(m_packet);
    }
  }

  // Worked example: a first packet of 1152 samples with a skip of 1105 keeps 47 samples, so the
  // next packet's start is 47. A packet flagged discard keeps none and shares its start with the
  // next packet.
  std::int64_t start = 0;
  for (std::size_t k = 0; k < m_index.size(); ++k) {
    Packet& p = m_index[k];
    const SideTrim t = trims[k];
    p.start = start;
    p.skipFront = std::clamp(t.skip, 0, durations[k]);
    p.count = discarded[k] ? 0 : std::max(0, durations[k] - t.skip - t.discard);
    start += p.count;
    // Once any byte position repeats, lookup by position is dropped entirely and identify falls
    // back to timestamps.
    if (p.pos >= 0) {
      if (m_packetByPos.contains(p.pos)) m_positionsUnique = false;
      m_packetByPos.insert(p.pos, static_cast<int>(k));
    }
    if (p.pts != AV_NOPTS_VALUE) m_packetByPts.insert(p.pts, static_cast<int>(k));
  }
  if (!m_positionsUnique) m_packetByPos.clear();
  m_sourceLength = start;
  m_length = toOutput(m_sourceLength);
  // A file whose kept length rounds to zero does not open.
  return m_length > 0;
}

// Returns the converter to the codec's own channel layout and sample format.
bool FfmpegSource::openResampler() {
  return openResampler(m_codec->ch_layout, m_codec->sample_fmt);
}

// The old converter is freed even when the new one is refused. The accepted range is 1 to
// kMaxChannels channels and any valid sample format; the output is packed float stereo at
// kSampleRate.
bool FfmpegSource::openResampler(const AVChannelLayout& layout, int format) {
  swr_free(&m_swr);
  m_inChannels = layout.nb_channels;
  m_inFormat = format;
  if (m_inChannels <= 0 || m_inChannels > kMaxChannels || format < 0 || format >= AV_SAMPLE_FMT_NB)
    return false;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  AVChannelLayout in{};  // copying into it frees what it held first: it must start empty
  // A layout that fails the check, or has an unspecified order, is replaced by the default layout
  // for its channel count.
  if (av_channel_layout_check(&layout) && layout.order != AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_copy(&in, &layout);
  else
    av_channel_layout_default(&in, m_inChannels);
  const int ok = swr_alloc_set_opts2(&m_swr, &stereo, AV_SAMPLE_FMT_FLT, kSampleRate, &in,
                                     static_cast<AVSampleFormat>(format), m_sourceRate, 0, nullptr);
  av_channel_layout_uninit(&in);
  return ok >= 0 && swr_init(m_swr) >= 0;
}

// Rounds to the nearest frame. Example: 1152 samples at 48000 Hz give (50,803,200 + 24,000) /
// 48000 = 1058.
FrameCount FfmpegSource::toOutput(std::int64_t sourceSample) const {
  return (sourceSample * kSampleRate + m_sourceRate / 2) / m_sourceRate;
}

// Finds a demuxed packet's index entry by byte position when positions are unique, otherwise by
// pts (or dts). When neither finds an entry, fallback is used, which is the next index in reading
// order.
int FfmpegSource::identify(const AVPacket* packet, int fallback) const {
  if (!m_indexed) return fallback;
  if (m_positionsUnique && packet->pos >= 0) return m_packetByPos.value(packet->pos, fallback);
  const std::int64_t pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
  if (pts != AV_NOPTS_VALUE) return m_packetByPts.value(pts, fallback);
  return fallback;
}

// Returns the last packet whose start is at or before the sample. Example: with starts 0, 47 and
// 1199, sample 500 gives index 1. Empty packets share a start with the next packet, and
// upper_bound picks the last of them.
int FfmpegSource::packetAtSample(std::int64_t sample) const {
  const auto it = std::upper_bound(m_index.begin(), m_index.end(), sample,
                                   [](std::int64_t s, const Packet& p) { return s < p.start; });
  return std::max(0, static_cast<int>(it - m_index.begin()) - 1);
}

// A null data pointer flushes the converter's buffered samples. The queue grows by an estimate
// plus a margin and is then cut back to what swr_convert actually produced.
void FfmpegSource::appendConverted(const std::uint8_t* const* data, int samples) {
  if ((samples <= 0 && data) || !m_swr) return;
  const int room = swr_get_out_samples(m_swr, std::max(samples, 0)) + 16;
  const std::size_t at = m_queue.size();
  m_queue.resize(at + static_cast<std::size_t>(room) * kChannels);
  std::uint8_t* out = reinterpret_cast<std::uint8_t*>(m_queue.data() + at);
  const int made = swr_convert(m_swr, &out, room, data ? const_cast<const std::uint8_t**>(data) : nullptr,
                               data ? samples : 0);
  m_queue.resize(at + static_cast<std::size_t>(std::max(made, 0)) * kChannels);
}

// The silence frames use m_inFormat and the default layout for m_inChannels, so they match the
// converter as it stands.
void FfmpegSource::appendSilence(FrameCount sourceSamples) {
  // Silence in the form the converter takes, through the converter, keeps
  // its timing intact; in pieces, as a damaged file may claim any length.
  constexpr FrameCount kPiece = 65536;
  AVFrame* silence = av_frame_alloc();
  while (silence && sourceSamples > 0) {
    av_frame_unref(silence);
    silence->format = m_inFormat;
    silence->nb_samples = static_cast<int>(std::min(sourceSamples, kPiece));
    av_channel_layout_default(&silence->ch_layout, m_inChannels);
    if (av_frame_get_buffer(silence, 0) < 0) break;
    av_samples_set_silence(silence->extended_data, 0, silence->nb_samples,
                           silence->ch_layout.nb_channels,
                           static_cast<AVSampleFormat>(silence->format));
    appendConverted(silence->extended_data, silence->nb_samples);
    sourceSamples -= silence->nb_samples;
  }
  av_frame_free(&silence);
}

bool FfmpegSource::converterTakes(const AVFrame* frame) {
  // A stream may change its channels or sample format from one frame to
  // the next (an MP3 can): the converter follows. A change of rate would
  // break the timing of the index: such frames count as undecodable.
  if (frame->sample_rate != 0 && frame->sample_rate != m_sourceRate) return false;
  // Only the channel count and the sample format are compared, not the channel order.
  if (frame->ch_layout.nb_channels == m_inChannels && frame->format == m_inFormat) return true;
  if (openResampler(frame->ch_layout, frame->format)) return true;
  // An unusable frame: silence takes its place, in a form the converter takes.
  if (!openResampler()) {
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // This fallback keeps a converter in place, so that the following appendSilence has something
    // to go through.
    openResampler(stereo, AV_SAMPLE_FMT_FLT);
  }
  return false;
}

// Indexed output for a packet is always exactly its count samples: real samples first, then
// silence for any shortfall. Samples past count, which are the end discard, are dropped.
void FfmpegSource::emitSamples(AVFrame* frame, int packetIndex) {
  if (!converterTakes(frame)) {
    if (m_indexed && packetIndex >= 0)
      appendSilence(m_index[static_cast<std::size_t>(packetIndex)].count);
    return;
  }
  if (!m_indexed || packetIndex < 0) {
    appendConverted(frame->extended_data, frame->nb_samples);
    return;
  }
  const Packet& p = m_index[static_cast<std::size_t>(packetIndex)];
  const int front = std::min(p.skipFront, frame->nb_samples);
  const int usable = std::min(p.count, frame->nb_samples - front);
  if (usable > 0) {
    const AVSampleFormat fmt = static_cast<AVSampleFormat>(frame->format);
    const int channels = frame->ch_layout.nb_channels;
    const int bytes = av_get_bytes_per_sample(fmt);
    // Planar frames get one pointer per channel, each offset by front samples. Packed frames get
    // one pointer offset by front times the channel count. For example, a front of 1105 in packed
    // s16 stereo is 4420 bytes.
    const bool planar = av_sample_fmt_is_planar(fmt);
    std::vector<const std::uint8_t*> planes(static_cast<std::size_t>(planar ? channels : 1));
    for (std::size_t c = 0; c < planes.size(); ++c)
      planes[c] = frame->extended_data[c] + static_cast<std::ptrdiff_t>(front) * bytes *
                                                (planar ? 1 : channels);
    appendConverted(planes.data(), usable);
  }
  // A frame shorter than its packet says is completed with silence.
  appendSilence(p.count - std::max(usable, 0));
}

// Each call adds output, or silence in its place, and returns true. The call after the flush
// returns false.
bool FfmpegSource::decodeMore() {
  if (m_drained) return false;
  while (true) {
    const int received = avcodec_receive_frame(m_codec, m_frame);
    if (received == 0) {
      int k = -1;
      // Frames arrive in the order their packets were sent, so the oldest in-flight packet is the
      // default match; pkt_pos overrides it when positions are unique.
      if (m_indexed && !m_inFlight.empty()) {
        k = m_inFlight.front();
        if (m_positionsUnique && m_frame->pkt_pos >= 0) k = m_packetByPos.value(m_frame->pkt_pos, k);
        // Packets that gave no frame (decode errors) become silence.
        while (!m_inFlight.empty() && m_inFlight.front() != k) {
          appendSilence(m_index[static_cast<std::size_t>(m_inFlight.front())].count);
          m_inFlight.erase(m_inFlight.begin());
        }
        if (!m_inFlight.empty()) m_inFlight.erase(m_inFlight.begin());
      }
      emitSamples(m_frame, k);
      av_frame_unref(m_frame);
      return true;
    }
    // The decoder wants input: demux the next audio packet.
    if (received == AVERROR(EAGAIN) && !m_demuxEnded) {
      const int read = av_read_frame(m_format, m_packet);
      if (read < 0) {
        m_demuxEnded = true;
        // A null packet puts the decoder into draining, so it hands out the frames it still holds.
        avcodec_send_packet(m_codec, nullptr);
        continue;
      }
      if (m_packet->stream_index != m_stream) {
        av_packet_unref(m_packet);
        continue;
      }
      const int k = identify(m_packet, m_nextPacket);
      m_nextPacket = k + 1;
      // While m_seekTarget is set, packets before the target are read without decoding.
      if (m_seekTarget >= 0 && k != m_seekTarget) {
        av_packet_unref(m_packet);
        if (k < m_seekTarget) continue;  // landed early: read on to the target
        if (!m_reopenedForSeek) {
          // Landed past the target: read from the start instead.
          m_reopenedForSeek = true;
          if (!reopenAtStart()) {
            m_drained = true;
            return false;
          }
          m_nextPacket = 0;
          continue;
        }
        // The target cannot be reached: its samples become silence.
        for (int gap = m_seekTarget; gap < k && gap < static_cast<int>(m_index.size()); ++gap)
          appendSilence(m_index[static_cast<std::size_t>(gap)].count);
        m_seekTarget = -1;
        m_nextPacket = k;
        return true;
      }
      m_seekTarget = -1;
      const bool known = m_indexed && k >= 0 && k < static_cast<int>(m_index.size());
      // Packets past the indexed ones would change the fixed length.
      if (m_indexed && !known) {
        av_packet_unref(m_packet);  // beyond the index: the length is fixed
        continue;
      }
      if (avcodec_send_packet(m_codec, m_packet) < 0) {
        if (known) appendSilence(m_index[static_cast<std::size_t>(k)].count);
        av_packet_unref(m_packet);
        return true;
      }
      if (known) m_inFlight.push_back(k);
      av_packet_unref(m_packet);
      continue;
    }
    // No frame is left, either after the end of input or at end of stream. In-flight packets that
    // never produced a frame become silence, and then the converter is flushed.
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
      m_drained = true;
      for (int k : m_inFlight) appendSilence(m_index[static_cast<std::size_t>(k)].count);
      m_inFlight.clear();
      appendConverted(nullptr, 0);  // what the converter still holds
      return true;
    }
    // Any other decoding error: that frame is lost; carry on.
  }
}

// Stops at m_length, even if converted frames remain in the queue.
FrameCount FfmpegSource::read(float* out, FrameCount frames) {
  FrameCount done = 0;
  while (done < frames && m_position < m_length) {
    FrameCount available =
        static_cast<FrameCount>((m_queue.size() - m_queueHead) / kChannels);
    // Frames owed to a seek are discarded before anything is copied out.
    if (available > 0 && m_dropFrames > 0) {
      const FrameCount drop = std::min(available, m_dropFrames);
      m_queueHead += static_cast<std::size_t>(drop) * kChannels;
      m_dropFrames -= drop;
      continue;
    }
    if (available == 0) {
      // The drained queue is emptied so that it does not keep growing.
      m_queue.clear();
      m_queueHead = 0;
      if (decodeMore()) continue;
      // The decoder is done before the exact length: the rest is silence.
      const FrameCount pad = std::min(frames - done, m_length - m_position);
      std::fill(out + done * kChannels, out + (done + pad) * kChannels, 0.0f);
      done += pad;
      m_position += pad;
      break;
    }
    const FrameCount take = std::min({available, frames - done, m_length - m_position});
    std::memcpy(out + done * kChannels, m_queue.data() + m_queueHead,
                static_cast<std::size_t>(take) * kChannels * sizeof(float));
    m_queueHead += static_cast<std::size_t>(take) * kChannels;
    done += take;
    m_position += take;
  }
  return done;
}

// At or past the end nothing is decoded and read returns zero frames. Reopening the resampler
// drops the samples it had buffered from before the seek.
bool FfmpegSource::seek(FrameCount frame) {
  frame = std::clamp<FrameCount>(frame, 0, m_length);
  m_queue.clear();
  m_queueHead = 0;
  m_dropFrames = 0;
  m_position = frame;
  if (frame >= m_length) return true;
  if (!m_codec || !openResampler()) return false;
  avcodec_flush_buffers(m_codec);
  m_inFlight.clear();
  m_demuxEnded = m_drained = false;

  // Modules seek by timestamp and drop nothing, so the landing is only as exact as the demuxer's
  // seek.
  if (!m_indexed) {
    const std::int64_t ts = av_rescale_q(frame, AVRational{1, kSampleRate},
                                         m_format->streams[m_stream]->time_base);
    av_seek_frame(m_format, m_stream, ts, AVSEEK_FLAG_BACKWARD);
    return true;
  }

  // Worked example at 48000 Hz with 1152-sample packets starting at 0: frame 441000 is sample
  // 480000, which falls in packet 416. The preroll of 2 makes the target packet 414, which starts
  // at 476,928 (output frame 438,178). That leaves 2822 frames to drop.
  const std::int64_t sample = frame * m_sourceRate / kSampleRate;
  const int target = std::max(0, packetAtSample(sample) - m_preroll);
  const Packet& p = m_index[static_cast<std::size_t>(target)];
  m_reopenedForSeek = false;
  m_seekTarget = -1;
  m_nextPacket = 0;
  bool placed = false;
  if (target > 0) {
    // Byte seeks are used only when the target's position is known, the format allows byte seeks
    // and positions are unique; otherwise the seek goes by pts backward.
    placed = p.pos >= 0 && m_byteSeekable && m_positionsUnique
                 ? av_seek_frame(m_format, m_stream, p.pos, AVSEEK_FLAG_BYTE) >= 0
                 : av_seek_frame(m_format, m_stream, p.pts, AVSEEK_FLAG_BACKWARD) >= 0;
    m_seekTarget = target;
    m_nextPacket = target;
  }
  if (!placed) {
    // From the start: reopening is always exact; packets before the target
    // are then read past without decoding.
    m_reopenedForSeek = true;
    m_nextPacket = 0;
    if (!reopenAtStart()) return false;
  }
  // The frames from the target packet's first kept sample up to the requested frame are dropped.
  m_dropFrames = frame - toOutput(p.start);
  return true;
}

}  // namespace kestra::audio
