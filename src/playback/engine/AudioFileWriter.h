#pragma once

#include <vector>

#include <QString>

namespace kestra::audio {

// Writes mono float samples as a music file, the format chosen by the
// file's extension (mp3, mp2, m4a, wav, aif/aiff, au, wma), through FFmpeg.
// False when the format or its encoder is not available.
bool writeAudioFile(const QString& path, const std::vector<float>& mono, int sampleRate);

}  // namespace kestra::audio
