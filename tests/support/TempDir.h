#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace kestra::test {

// A scratch data directory with byte-level helpers for fixtures.
class TempDir {
 public:
  QString path() const { return m_dir.path(); }
  QString file(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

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
};

}  // namespace kestra::test
