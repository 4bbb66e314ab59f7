#pragma once

#include <QString>
#include <QStringList>

namespace kestra {

// "Show Recent": the music files of a folder that can be opened, newest
// first by modification time (names in reverse order where times are
// equal), so the file just copied in stands at the top.
QStringList recentMusicFiles(const QString& folder);

// The music files of a folder in listing order (the window's file list).
QStringList musicFilesIn(const QString& folder);

}  // namespace kestra
