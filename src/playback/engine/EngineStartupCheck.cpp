/*
 * Lists, as readable lines, the decoders, the module demuxer and the soundfont that playback
 * lacks, and starts the engine's output.
 */
#include "playback/engine/EngineStartupCheck.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "playback/engine/AudioEngine.h"
#include "playback/engine/SourceFactory.h"

namespace kestra::audio {

EngineStartupCheck::EngineStartupCheck(AudioEngine& engine, const SourceFactory& sources)
    : m_engine(engine), m_sources(sources) {}

QStringList EngineStartupCheck::problems() {
  QStringList lines;
  const struct {
    AVCodecID id;
    const char* line;
  } decoders[] = {{AV_CODEC_ID_MP3, "MP3 decoder not found"},
                  {AV_CODEC_ID_MP2, "MP2 decoder not found"},
                  {AV_CODEC_ID_AAC, "AAC decoder not found"},
                  {AV_CODEC_ID_WMAV2, "WMA decoder not found"},
                  {AV_CODEC_ID_PCM_S16LE, "PCM decoder not found"}};
  // avcodec_find_decoder returns null when this FFmpeg build has no decoder for that codec.
  for (const auto& d : decoders)
    if (!avcodec_find_decoder(d.id)) lines << QString::fromLatin1(d.line);
  // Tracker modules need the demuxer registered under this name.
  if (!av_find_input_format("libopenmpt")) lines << QStringLiteral("Tracker module support not found");
  if (m_sources.soundFont().isEmpty()) lines << QStringLiteral("General MIDI soundfont not found");
  // An empty list means nothing is missing.
  return lines;
}

bool EngineStartupCheck::startOutput() { return m_engine.start(); }

}  // namespace kestra::audio
