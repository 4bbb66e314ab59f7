#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <QString>
#include <atomic>

#include "playback/LengthProbe.h"

namespace kestra::test {

// A length probe for the rules: a file's length is its first line read as
// seconds ("12.5"); a file whose first line is not a number cannot be
// measured. Counts its calls; safe on several threads.
class FakeProbe : public LengthProbe {
 public:
  double lengthSeconds(const QString& path) const override {
    ++calls;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    bool ok = false;
    const double v = QString::fromLatin1(f.readLine().trimmed()).toDouble(&ok);
    return ok ? v : -1;
  }
  mutable std::atomic<int> calls{0};
};

// A file FakeProbe measures: its first line is its length in seconds (a
// text that is no number makes a file no decoder takes).
inline void writeProbedFile(const QString& path, const QByteArray& seconds) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) {
    ADD_FAILURE() << "cannot write " << path.toStdString();
    return;
  }
  f.write(seconds + "\n");
}

}  // namespace kestra::test
