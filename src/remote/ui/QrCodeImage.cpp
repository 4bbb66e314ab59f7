/*
 * Draws text as a QR code using libqrencode, with automatic version, error-correction level M,
 * 8-bit mode and case kept, scaling each module to a block of pixels.
 */
#include "remote/ui/QrCodeImage.h"

#include <memory>

#include <qrencode.h>

namespace kestra::qr_code {

QImage image(const QString& text, int scale) {
  const QByteArray bytes = text.toUtf8();
  // The encoded code is freed with QRcode_free on every return path.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
  if (!code || scale < 1) return {};
  constexpr int kQuiet = 4;  // modules of white around the code, as readers expect
  // For example, a width of 29 plus the two margins gives 37 modules, which at scale 3 is a
  // 111-pixel square.
  const int modules = code->width + 2 * kQuiet;
  QImage img(modules * scale, modules * scale, QImage::Format_RGB32);
  img.fill(Qt::white);
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x) {
      // The low bit of each data byte marks a dark module.
      if (!(code->data[y * code->width + x] & 1)) continue;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
          img.setPixel((x + kQuiet) * scale + dx, (y + kQuiet) * scale + dy, qRgb(0, 0, 0));
    }
  return img;
}

}  // namespace kestra::qr_code
