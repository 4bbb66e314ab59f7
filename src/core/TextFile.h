#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kestra::textfile {

// Splits text into lines the way the data files have always been read:
// a line ends at CR LF or at a lone CR; a bare LF stays inside the line
// (that is how a file written with bare line feeds is recognised).
QStringList splitLines(const QString& text);

// Reads a whole Windows-1252 file; nullopt when it cannot be opened.
std::optional<QStringList> readLines(const QString& path);

// Splits text at CR LF, a lone CR or a bare LF alike: for files a person
// may have edited with any editor (playlists), where a line feed inside a
// line has no meaning.
QStringList splitLinesAnyEnding(const QString& text);
std::optional<QStringList> readLinesAnyEnding(const QString& path);
// The first `maxLines` lines only: the rest of the file is never read, so
// a huge file costs no more than a small one.
std::optional<QStringList> readLinesAnyEnding(const QString& path, qsizetype maxLines);

// True when the first line of the file holds a line feed, i.e. the file
// was written with bare line feeds.
bool usesBareLineFeeds(const QStringList& lines);

// The same lines re-cut at every line feed, for the bare-LF repair.
// A line feed that ends a line does not add an empty line after it.
QStringList splitAtLineFeeds(const QStringList& lines);

// A file's bytes built line by line: Windows-1252, every line ended by
// CR LF. Large files are built this way without a string per line.
class LineBuffer {
 public:
  void reserve(qsizetype bytes) { room(bytes); }
  // A whole line.
  void append(QStringView line);
  // A line in pieces: text, plain ASCII characters, then its end.
  void appendText(QStringView text);
  void appendLatin1(QLatin1StringView chars);
  void endLine() { appendLatin1(QLatin1StringView("\r\n")); }
  // The bytes built; the buffer is empty afterwards.
  QByteArray take();

 private:
  // Room for `bytes` more at the end; where they go.
  char* room(qsizetype bytes);

  QByteArray m_bytes;  // its size is the room; the used part is m_used
  qsizetype m_used = 0;
};

// Replaces a file with the given bytes. They go to a temporary file beside
// the target; every write and the final sync are checked, and only a
// complete temporary file replaces the target. On any failure the
// temporary file is removed and the old file stays as it was. An existing
// read-only file is refused rather than silently replaced.
bool writeBytes(const QString& path, const QByteArray& bytes);

// Writes every line followed by CR LF, as writeBytes does.
bool writeLines(const QString& path, const QStringList& lines);

// As writeBytes and writeLines, but leave the file alone when it already
// holds exactly this content: the state files are offered often and change
// seldom.
bool writeBytesIfChanged(const QString& path, const QByteArray& bytes);
bool writeLinesIfChanged(const QString& path, const QStringList& lines);

// Appends lines (each followed by CR LF), creating the file if needed.
// A failed append cuts the file back to its old length.
bool appendLines(const QString& path, const QStringList& lines);

// Copies a text file line by line; every line of the copy ends in CR LF.
enum class CopyResult { Ok, SourceMissing, SourceEmpty, WriteFailed };
CopyResult copyLines(const QString& from, const QString& to);

// Copies a file byte for byte through writeBytes. False when the source
// cannot be read or the copy cannot be written (the target is then as it was).
bool copyFile(const QString& from, const QString& to);

// True when the file exists and its first bytes (up to ten) are all zero:
// what an interrupted write leaves behind. Missing or empty files are not
// garbage.
bool isGarbageFile(const QString& path);

// True when a line is text a person could have written: no control
// characters (a tab is allowed). Zero bytes left by a crash are not.
bool isPrintableText(const QString& line);

// Test seam: while one lives (on this thread), the writes of this layer
// fail as on a full disk, either once `bytesBeforeFailure` more bytes have
// been written, or at the final sync.
class SimulatedWriteFailure {
 public:
  static SimulatedWriteFailure partWay(qint64 bytesBeforeFailure) { return {bytesBeforeFailure, false}; }
  static SimulatedWriteFailure atSync() { return {-1, true}; }
  ~SimulatedWriteFailure();
  SimulatedWriteFailure(const SimulatedWriteFailure&) = delete;
  SimulatedWriteFailure& operator=(const SimulatedWriteFailure&) = delete;

  // Called by the layer: how many of `wanted` bytes may be written.
  qint64 allow(qint64 wanted);
  bool syncFails() const { return m_failSync; }

 private:
  SimulatedWriteFailure(qint64 budget, bool failSync);
  qint64 m_budget;
  bool m_failSync;
  SimulatedWriteFailure* m_previous;
};

}  // namespace kestra::textfile
