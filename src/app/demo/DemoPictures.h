#pragma once

#include <QString>

namespace kestra::demo {

// The Dance Hall Display's pictures for the demo: "default.jpg" and a
// plain tricolour or cross for some of the demo's countries. Written once,
// when the folder "pictures" does not exist yet.
bool ensurePictures(const QString& dataDir);

}  // namespace kestra::demo
