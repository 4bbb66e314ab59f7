/*
 * Encodes a mono float buffer into a file through FFmpeg. The extension picks the encoder and, for
 * m4a, wma and aif, the muxer; otherwise libavformat guesses it from the name. The codec is set up
 * for mono at the given rate, the header is written, and each chunk is converted by swresample
 * into the encoder's sample format, sent, and its packets drained into the muxer. Finally the
 * encoder is flushed and the trailer written. All handles live in a Writer, so every early return
 * frees them.
 */
#include "playback/engine/AudioFileWriter.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace kestra::audio {
namespace {

// Other extensions give nullptr, and so does mp3 when no encoder of that name is built in.
const AVCodec* encoderFor(const QString& extension) {
  if (extension == QLatin1String("mp3")) return avcodec_find_encoder_by_name("libmp3lame");
  if (extension == QLatin1String("mp2")) return avcodec_find_encoder(AV_CODEC_ID_MP2);
  if (extension == QLatin1String("m4a")) return avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (extension == QLatin1String("wma")) return avcodec_find_encoder(AV_CODEC_ID_WMAV2);
  if (extension == QLatin1String("wav")) return avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
  if (extension == QLatin1String("aif") || extension == QLatin1String("aiff") ||
      extension == QLatin1String("au"))
    return avcodec_find_encoder(AV_CODEC_ID_PCM_S16BE);
  return nullptr;
}

// Everything a write needs, freed together however it ends.
struct Writer {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* swr = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  // Only a file this code opened is closed with the context.
  bool opened = false;
  // Each free function takes the address and accepts a null handle, so a partly built Writer is
  // freed the same way.
  ~Writer() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    swr_free(&swr);
    avcodec_free_context(&codec);
    if (format) {
      if (opened) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
  // Moves every finished packet into the muxer until the encoder wants input (EAGAIN) or is done
  // (EOF), both of which count as success.
  bool drain(AVStream* stream) {
    while (true) {
      const int got = avcodec_receive_packet(codec, packet);
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
      if (got < 0) return false;
      // Packets come in the codec's time base and are rescaled to the stream's, which the muxer
      // may set on its own in write_header.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
  }
};

}  // namespace

bool writeAudioFile(const QString& path, const std::vector<float>& mono, int sampleRate) {
  const QString extension = QFileInfo(path).suffix().toLower();
  const AVCodec* encoder = encoderFor(extension);
  if (!encoder) return false;
  Writer w;
  const QByteArray name = QFile::encodeName(path);
  // A null name lets libavformat choose the muxer from the file name.
  const char* muxer = extension == QLatin1String("m4a")   ? "ipod"
                      : extension == QLatin1String("wma") ? "asf"
                      : extension.startsWith(QLatin1String("aif")) ? "aiff"
                                                                   : nullptr;
  if (avformat_alloc_output_context2(&w.format, nullptr, muxer, name.constData()) < 0) return false;
  AVStream* stream = avformat_new_stream(w.format, nullptr);
  w.codec = avcodec_alloc_context3(encoder);
  if (!stream || !w.codec) return false;
  const AVSampleFormat* formats = encoder->sample_fmts;
  // The encoder's first listed sample format, or 16-bit when it lists none.
  w.codec->sample_fmt = formats ? formats[0] : AV_SAMPLE_FMT_S16;
  w.codec->sample_rate = sampleRate;
  AVChannelLayout layout = AV_CHANNEL_LAYOUT_MONO;
  av_channel_layout_copy(&w.codec->ch_layout, &layout);
  w.codec->bit_rate = 128000;
  // With a time base of one sample, pts counts samples.
  w.codec->time_base = AVRational{1, sampleRate};
  if (w.format->oformat->flags & AVFMT_GLOBALHEADER) w.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(w.codec, encoder, nullptr) < 0) return false;
  if (avcodec_parameters_from_context(stream->codecpar, w.codec) < 0) return false;
  stream->time_base = w.codec->time_base;
  // Some muxers write through their own means and need no file opened.
  if (!(w.format->oformat->flags & AVFMT_NOFILE)) {
    if (avio_open(&w.format->pb, name.constData(), AVIO_FLAG_WRITE) < 0) return false;
    w.opened = true;
  }
  if (avformat_write_header(w.format, nullptr) < 0) return false;

  // Only the sample format changes: mono in and out, at the same rate.
  if (swr_alloc_set_opts2(&w.swr, &w.codec->ch_layout, w.codec->sample_fmt, sampleRate, &layout,
                          AV_SAMPLE_FMT_FLT, sampleRate, 0, nullptr) < 0 ||
      swr_init(w.swr) < 0)
    return false;
  w.frame = av_frame_alloc();
  w.packet = av_packet_alloc();
  // Encoders with no fixed frame size, such as PCM, are fed 1024 samples at a time.
  const int frameSize = w.codec->frame_size > 0 ? w.codec->frame_size : 1024;
  std::int64_t pts = 0;
  // Encoders with a fixed frame size get a last frame padded with silence.
  const bool fixedFrames =
      w.codec->frame_size > 0 &&
      !(encoder->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE));
  std::vector<float> last;
  for (std::size_t at = 0; at < mono.size(); at += static_cast<std::size_t>(frameSize)) {
    int n = static_cast<int>(std::min<std::size_t>(frameSize, mono.size() - at));
    const float* source = mono.data() + at;
    // For example 2500 samples with a frame of 1152 give 1152, 1152, then 196 padded to 1152.
    if (fixedFrames && n < frameSize) {
      last.assign(source, source + n);
      last.resize(static_cast<std::size_t>(frameSize), 0.0f);
      source = last.data();
      n = frameSize;
    }
    // Each chunk gets a newly allocated frame buffer, as the encoder may still hold the last one.
    av_frame_unref(w.frame);
    w.frame->format = w.codec->sample_fmt;
    w.frame->sample_rate = sampleRate;
    w.frame->nb_samples = n;
    av_channel_layout_copy(&w.frame->ch_layout, &w.codec->ch_layout);
    if (av_frame_get_buffer(w.frame, 0) < 0) return false;
    const std::uint8_t* in = reinterpret_cast<const std::uint8_t*>(source);
    if (swr_convert(w.swr, w.frame->data, n, &in, n) < 0) return false;
    w.frame->pts = pts;
    pts += n;
    if (avcodec_send_frame(w.codec, w.frame) < 0 || !w.drain(stream)) return false;
  }
  // A null frame tells the encoder to flush what it holds before the trailer.
  if (avcodec_send_frame(w.codec, nullptr) < 0 || !w.drain(stream)) return false;
  return av_write_trailer(w.format) >= 0;
}

}  // namespace kestra::audio
