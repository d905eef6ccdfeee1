// Renders an SVG to a square picture of the given size:
//   render_icon in.svg out.png size           a PNG
//   render_icon in.svg out.pixels size image   the pixels of that PNG as QImage reads it
//   render_icon in.svg out.pixels size pixmap  ... as a QPixmap made from it holds them
// A .pixels file is a header of four 32-bit numbers (width, height, bytes per
// line, QImage::Format) and the rows, in the build machine's byte order, which
// is the program's on every platform it is built for. The program reads it
// without decoding anything, and gets exactly what it would from the PNG.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <array>
#include <cstdio>

namespace {

bool writePixels(const QImage& image, const QString& path) {
  const std::array<quint32, 4> header = {
      static_cast<quint32>(image.width()), static_cast<quint32>(image.height()),
      static_cast<quint32>(image.bytesPerLine()), static_cast<quint32>(image.format())};
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(reinterpret_cast<const char*>(header.data()), sizeof header) ==
             qint64(sizeof header) &&
         file.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()) ==
             image.sizeInBytes();
}

}  // namespace

int main(int argc, char* argv[]) {
  const QByteArray kind = argc == 5 ? QByteArray(argv[4]) : QByteArray("png");
  if ((argc != 4 && argc != 5) || (kind != "png" && kind != "image" && kind != "pixmap")) {
    std::fprintf(stderr, "usage: %s in.svg out size [image|pixmap]\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer renderer{QString::fromLocal8Bit(argv[1])};
  const int size = QByteArray(argv[3]).toInt();
  if (!renderer.isValid() || size <= 0) {
    std::fprintf(stderr, "cannot render %s at %s\n", argv[1], argv[3]);
    return 1;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  const QString out = QString::fromLocal8Bit(argv[2]);
  if (kind == "png") return image.save(out) ? 0 : 1;

  // Through a PNG, as the program would have read one.
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "png")) return 1;
  QImage read = QImage::fromData(png, "png");
  if (kind == "pixmap") read = QPixmap::fromImage(read).toImage();
  return !read.isNull() && writePixels(read, out) ? 0 : 1;
}
