// SPDX-License-Identifier: GPL-3.0-or-later
// Renders an SVG into square pictures while building:
//   render_icon in.svg out.png size             a PNG
//   render_icon in.svg out.pixels size image    the pixels of that PNG as QImage reads it
//   render_icon in.svg out.pixels size pixmap   ... as a QPixmap made from it holds them
//   render_icon in.svg out.ico size...          a Windows icon holding every size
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
#include <QtEndian>
#include <array>
#include <cstdio>
#include <vector>

namespace {

QImage render(QSvgRenderer& renderer, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  return image;
}

QByteArray png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray pixels(const QImage& image) {
  const std::array<quint32, 4> header = {
      static_cast<quint32>(image.width()), static_cast<quint32>(image.height()),
      static_cast<quint32>(image.bytesPerLine()), static_cast<quint32>(image.format())};
  return QByteArray(reinterpret_cast<const char*>(header.data()), sizeof header) +
         QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

template <typename T>
void put(QByteArray& out, T value) {
  const T le = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// An ICO file whose entries are PNGs, as Windows Vista and later read them.
QByteArray ico(QSvgRenderer& renderer, const std::vector<int>& sizes) {
  QByteArray header, data;
  put<quint16>(header, 0);  // reserved
  put<quint16>(header, 1);  // an icon, not a cursor
  put<quint16>(header, static_cast<quint16>(sizes.size()));
  const int offset = 6 + 16 * static_cast<int>(sizes.size());
  for (int size : sizes) {
    const QByteArray entry = png(render(renderer, size));
    put<quint8>(header, static_cast<quint8>(size >= 256 ? 0 : size));  // 0 means 256
    put<quint8>(header, static_cast<quint8>(size >= 256 ? 0 : size));
    put<quint8>(header, 0);    // no palette
    put<quint8>(header, 0);    // reserved
    put<quint16>(header, 1);   // colour planes
    put<quint16>(header, 32);  // bits per pixel
    put<quint32>(header, static_cast<quint32>(entry.size()));
    put<quint32>(header, static_cast<quint32>(offset + data.size()));
    data += entry;
  }
  return header + data;
}

int usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s in.svg out.png size | out.pixels size image|pixmap | out.ico size...\n",
               program);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4) return usage(argv[0]);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer renderer{QString::fromLocal8Bit(argv[1])};
  const QString out = QString::fromLocal8Bit(argv[2]);
  const bool icon = out.endsWith(QLatin1String(".ico"));
  const bool raw = out.endsWith(QLatin1String(".pixels"));

  std::vector<int> sizes;
  for (int i = 3; i < argc && (icon || i == 3); ++i) sizes.push_back(QByteArray(argv[i]).toInt());
  for (int size : sizes) {
    if (!renderer.isValid() || size <= 0 || (icon && size > 256)) {
      std::fprintf(stderr, "cannot render %s at %d\n", argv[1], size);
      return 1;
    }
  }
  if (icon) return writeFile(out, ico(renderer, sizes)) ? 0 : 1;

  const QByteArray kind = argc == 5 ? QByteArray(argv[4]) : QByteArray();
  if (raw != (kind == "image" || kind == "pixmap") || argc > 5) return usage(argv[0]);
  const QByteArray encoded = png(render(renderer, sizes.front()));
  if (!raw) return writeFile(out, encoded) ? 0 : 1;
  QImage read = QImage::fromData(encoded, "png");
  if (kind == "pixmap") read = QPixmap::fromImage(read).toImage();
  return !read.isNull() && writeFile(out, pixels(read)) ? 0 : 1;
}
