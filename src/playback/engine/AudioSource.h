#pragma once

#include "playback/engine/AudioFormat.h"

namespace kestra::audio {

// A decoded, seekable stream of 44100 Hz stereo float frames with a length
// exact to the frame: reading yields exactly lengthFrames() frames.
class AudioSource {
 public:
  virtual ~AudioSource() = default;

  virtual FrameCount lengthFrames() const = 0;
  virtual FrameCount position() const = 0;
  // Reads up to `frames` frames into `out` (interleaved); returns how many,
  // 0 at the end.
  virtual FrameCount read(float* out, FrameCount frames) = 0;
  // Moves to a frame (clamped to 0..length); false if the file failed.
  virtual bool seek(FrameCount frame) = 0;
};

}  // namespace kestra::audio
