#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

namespace kestra::bench {

// The bytes of an MP3 of a 440 Hz tone, made by ffmpeg in `scratch`: the
// one file a benchmark copies into every place a music file goes.
inline QByteArray sineMp3(const QDir& scratch, double seconds, int channels, int rate,
                          const QString& bitrate) {
  const QString wav = scratch.filePath(QStringLiteral("one.wav")),
                mp3 = scratch.filePath(QStringLiteral("one.mp3"));
  QProcess::execute(QStringLiteral("ffmpeg"),
                    {"-v", "quiet", "-y", "-f", "lavfi", "-i",
                     QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-ac",
                     QString::number(channels), "-ar", QString::number(rate), wav});
  QProcess::execute(QStringLiteral("ffmpeg"),
                    {"-v", "quiet", "-y", "-i", wav, "-c:a", "libmp3lame", "-b:a", bitrate, mp3});
  QFile f(mp3);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

}  // namespace kestra::bench
