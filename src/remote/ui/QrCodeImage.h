#pragma once

#include <QImage>
#include <QString>

namespace kestra::qr_code {

// The text as a QR code, black on white with the quiet zone around it,
// each module `scale` pixels; a null image when the text does not fit.
QImage image(const QString& text, int scale);

}  // namespace kestra::qr_code
