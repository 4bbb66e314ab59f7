#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace kestra::test {

// A scratch data directory with byte-level helpers for fixtures; or, when
// given one, an existing directory (a file system mounted for the test).
class TempDir {
 public:
  TempDir() = default;
  explicit TempDir(const QString& existing) : m_existing(existing) {}

  QString path() const { return m_existing.isEmpty() ? m_dir.path() : m_existing; }
  QString file(const QString& name) const { return QDir(path()).filePath(name); }

  void write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
  }
  QByteArray read(const QString& name) const {
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
  }
  bool exists(const QString& name) const { return QFile::exists(file(name)); }

 private:
  QTemporaryDir m_dir;
  QString m_existing;
};

}  // namespace kestra::test
