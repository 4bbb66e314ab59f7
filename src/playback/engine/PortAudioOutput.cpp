#include "playback/engine/PortAudioOutput.h"

#include <portaudio.h>

#include "playback/engine/AudioFormat.h"

namespace kestra::audio {

PortAudioOutput::~PortAudioOutput() { stop(); }

namespace {

int paCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
               PaStreamCallbackFlags, void* self) {
  PortAudioOutput::renderInto(self, static_cast<float*>(output), static_cast<int>(frames));
  return paContinue;
}

}  // namespace

void PortAudioOutput::renderInto(void* self, float* out, int frames) {
  static_cast<PortAudioOutput*>(self)->m_render(out, frames);
}

bool PortAudioOutput::start(Render render) {
  m_render = std::move(render);
  if (Pa_Initialize() != paNoError) return false;
  m_initialised = true;
  if (Pa_GetDefaultOutputDevice() == paNoDevice) {
    stop();
    return false;
  }
  PaStream* stream = nullptr;
  if (Pa_OpenDefaultStream(&stream, 0, kChannels, paFloat32, kSampleRate,
                           paFramesPerBufferUnspecified, &paCallback,
                           this) != paNoError) {
    stop();
    return false;
  }
  m_stream = stream;
  if (Pa_StartStream(stream) != paNoError) {
    stop();
    return false;
  }
  return true;
}

void PortAudioOutput::stop() {
  if (m_stream) {
    Pa_StopStream(static_cast<PaStream*>(m_stream));
    Pa_CloseStream(static_cast<PaStream*>(m_stream));
    m_stream = nullptr;
  }
  if (m_initialised) {
    Pa_Terminate();
    m_initialised = false;
  }
}

}  // namespace kestra::audio
