// Renders an SVG into square pictures while building:
//   render_icon in.svg out.png size        one PNG
//   render_icon in.svg out.ico size...     a Windows icon holding every size
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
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

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s in.svg out.png size | out.ico size...\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer renderer{QString::fromLocal8Bit(argv[1])};
  const QString out = QString::fromLocal8Bit(argv[2]);
  std::vector<int> sizes;
  for (int i = 3; i < argc; ++i) sizes.push_back(QByteArray(argv[i]).toInt());
  const bool icon = out.endsWith(QLatin1String(".ico"));
  for (int size : sizes) {
    if (!renderer.isValid() || size <= 0 || (icon && size > 256)) {
      std::fprintf(stderr, "cannot render %s at %d\n", argv[1], size);
      return 1;
    }
  }
  if (icon) {
    QFile file(out);
    return file.open(QIODevice::WriteOnly) && file.write(ico(renderer, sizes)) > 0 ? 0 : 1;
  }
  if (sizes.size() != 1) {
    std::fprintf(stderr, "a PNG has one size\n");
    return 2;
  }
  return render(renderer, sizes.front()).save(out) ? 0 : 1;
}
