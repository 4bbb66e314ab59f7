/*
 * Writes the demo's pictures folder. Three small painters (stripes, a cross, a gradient with
 * circles) each paint a 300 by 200 image and save it as a JPEG at quality 90, and ensurePictures
 * calls them once for each file. Nothing is written when the folder already exists. The result is
 * false if the folder cannot be made or entered, or if any picture fails to save.
 */
#include "app/demo/DemoPictures.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace kestra::demo {
namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;

enum class Stripes { Vertical, Horizontal };

bool writeTricolour(const QString& path, Stripes stripes, const QColor (&colors)[3]) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainter p(&image);
  for (int i = 0; i < 3; ++i) {
    // The extra pixel covers the rounding of the integer division. With a height of 200 the
    // stripes start at 0, 66 and 133, so plain heights of 66 would leave rows 132 and 199
    // unpainted.
    if (stripes == Stripes::Vertical) p.fillRect(i * kWidth / 3, 0, kWidth / 3 + 1, kHeight, colors[i]);
    else p.fillRect(0, i * kHeight / 3, kWidth, kHeight / 3 + 1, colors[i]);
  }
  p.end();
  return image.save(path, "JPG", 90);
}

bool writeNordicCross(const QString& path, const QColor& field, const QColor& cross) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainter p(&image);
  p.fillRect(image.rect(), field);
  p.fillRect(90, 0, 40, kHeight, cross);
  p.fillRect(0, 80, kWidth, 40, cross);
  p.end();
  return image.save(path, "JPG", 90);
}

// A quiet picture for dances whose country has none.
bool writeDefault(const QString& path) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient g(0, 0, 0, kHeight);
  g.setColorAt(0, QColor(40, 40, 110));
  g.setColorAt(1, QColor(120, 120, 220));
  p.fillRect(image.rect(), g);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(255, 255, 255, 160), 6));
  for (int i = 0; i < 6; ++i) {
    const double angle = i * 60.0;
    // save and restore put the transform back after each circle, so every rotation starts from the
    // unturned painter rather than adding to the last one.
    p.save();
    p.translate(kWidth / 2.0, kHeight / 2.0);
    p.rotate(angle);
    p.drawEllipse(QPointF(0, -45), 14, 14);  // six dancers in a circle
    p.restore();
  }
  p.drawEllipse(QPointF(kWidth / 2.0, kHeight / 2.0), 45, 45);
  p.end();
  return image.save(path, "JPG", 90);
}

}  // namespace

bool ensurePictures(const QString& dataDir) {
  QDir dir(dataDir);
  // An existing folder counts as done whatever it holds, so pictures deleted from it are not
  // written again.
  if (dir.exists(QStringLiteral("pictures"))) return true;
  if (!dir.mkdir(QStringLiteral("pictures")) || !dir.cd(QStringLiteral("pictures"))) return false;
  const auto file = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
  bool ok = writeDefault(file("default.jpg"));
  // &= still calls each writer after a failure, so one bad file does not stop the others; ok only
  // records that something failed.
  ok &= writeTricolour(file("Romania.jpg"), Stripes::Vertical,
                       {QColor(0, 43, 127), QColor(252, 209, 22), QColor(206, 17, 38)});
  ok &= writeTricolour(file("Italy.jpg"), Stripes::Vertical,
                       {QColor(0, 146, 70), QColor(241, 242, 241), QColor(206, 43, 55)});
  ok &= writeTricolour(file("Bulgaria.jpg"), Stripes::Horizontal,
                       {QColor(255, 255, 255), QColor(0, 150, 110), QColor(214, 38, 18)});
  ok &= writeTricolour(file("Armenia.jpg"), Stripes::Horizontal,
                       {QColor(217, 0, 18), QColor(0, 51, 160), QColor(242, 168, 0)});
  ok &= writeTricolour(file("Russia.jpg"), Stripes::Horizontal,
                       {QColor(255, 255, 255), QColor(0, 57, 166), QColor(213, 43, 30)});
  ok &= writeNordicCross(file("Sweden.jpg"), QColor(0, 106, 167), QColor(254, 204, 0));
  return ok;
}

}  // namespace kestra::demo
