#include "playback/engine/PortAudioOutput.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include <portaudio.h>

#include "playback/engine/AudioFormat.h"

namespace kestra::audio {
namespace {

int paCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
               PaStreamCallbackFlags, void* self) {
  PortAudioOutput::renderInto(self, static_cast<float*>(output), static_cast<int>(frames));
  return paContinue;
}

void paFinished(void* self) { PortAudioOutput::finishedOn(self); }

// Holds back what is written to the standard error (ALSA's and JACK's
// probing complaints) until told whether something went wrong.
class HeldStderr {
 public:
  HeldStderr() {
    std::fflush(stderr);
    m_saved = dup(STDERR_FILENO);
    m_held = std::tmpfile();
    if (m_saved < 0 || !m_held || dup2(fileno(m_held), STDERR_FILENO) < 0) release(false);
  }
  ~HeldStderr() { release(false); }
  // Puts the standard error back; the held text goes to it when `show`.
  void release(bool show) {
    if (m_saved >= 0) {
      std::fflush(stderr);
      dup2(m_saved, STDERR_FILENO);
      close(m_saved);
      m_saved = -1;
    }
    if (!m_held) return;
    if (show) {
      std::rewind(m_held);
      char buffer[4096];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, m_held)) > 0)
        std::fwrite(buffer, 1, n, stderr);
      std::fflush(stderr);
    }
    std::fclose(m_held);
    m_held = nullptr;
  }

 private:
  int m_saved = -1;
  std::FILE* m_held = nullptr;
};

// ALSA's default device first; then the default of the default host.
PaDeviceIndex chooseDevice() {
  const PaHostApiIndex alsa = Pa_HostApiTypeIdToHostApiIndex(paALSA);
  if (alsa >= 0) {
    const PaHostApiInfo* info = Pa_GetHostApiInfo(alsa);
    if (info && info->defaultOutputDevice != paNoDevice) return info->defaultOutputDevice;
  }
  return Pa_GetDefaultOutputDevice();
}

}  // namespace

PortAudioOutput::~PortAudioOutput() { stop(); }

void PortAudioOutput::renderInto(void* self, float* out, int frames) {
  static_cast<PortAudioOutput*>(self)->m_render(out, frames);
}

void PortAudioOutput::finishedOn(void* self) {
  // The stream ended without being asked: its device failed.
  auto* output = static_cast<PortAudioOutput*>(self);
  if (!output->m_stopping) output->m_finished = true;
}

bool PortAudioOutput::start(Render render) {
  m_render = std::move(render);
  // No JACK server is started just to look for one.
  setenv("JACK_NO_START_SERVER", "1", 0);
  HeldStderr held;
  const bool ok = open();
  held.release(!ok);
  return ok;
}

bool PortAudioOutput::open() {
  m_finished = false;
  m_stopping = false;
  if (Pa_Initialize() != paNoError) return false;
  m_initialised = true;
  const PaDeviceIndex device = chooseDevice();
  const PaDeviceInfo* info = device != paNoDevice ? Pa_GetDeviceInfo(device) : nullptr;
  if (!info) {
    stop();
    return false;
  }
  PaStreamParameters params{};
  params.device = device;
  params.channelCount = kChannels;
  params.sampleFormat = paFloat32;
  // The engine keeps its own reserve; the device's roomier setting keeps a
  // busy machine from starving the card between two calls.
  params.suggestedLatency = info->defaultHighOutputLatency;
  PaStream* stream = nullptr;
  if (Pa_OpenStream(&stream, nullptr, &params, kSampleRate, paFramesPerBufferUnspecified, paNoFlag,
                    &paCallback, this) != paNoError) {
    stop();
    return false;
  }
  m_stream = stream;
  Pa_SetStreamFinishedCallback(stream, &paFinished);
  if (Pa_StartStream(stream) != paNoError) {
    stop();
    return false;
  }
  return true;
}

void PortAudioOutput::stop() {
  m_stopping = true;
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

bool PortAudioOutput::failed() const {
  return !m_stream || m_finished.load() || Pa_IsStreamActive(static_cast<PaStream*>(m_stream)) != 1;
}

}  // namespace kestra::audio
