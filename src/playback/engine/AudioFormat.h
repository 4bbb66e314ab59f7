#pragma once

#include <cstdint>

namespace kestra::audio {

// Everything inside the engine is 44100 Hz stereo float, interleaved.
inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;

using FrameCount = std::int64_t;

}  // namespace kestra::audio
