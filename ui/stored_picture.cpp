// SPDX-License-Identifier: GPL-3.0-or-later
#include "stored_picture.h"

#include <QResource>
#include <array>
#include <cstring>

namespace terkolo {

QImage storedPicture(const QString& path) {
  const QResource resource(path);
  std::array<quint32, 4> header{};  // width, height, bytes per line, format
  if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
      resource.size() < qint64(sizeof header))
    return {};
  const uchar* data = resource.data();
  // Copied out, since the data need not be aligned for quint32.
  std::memcpy(header.data(), data, sizeof header);
  const auto [width, height, bytesPerLine, format] = header;
  // The rows must fill the rest of the resource exactly, or QImage could read past its end.
  if (format == QImage::Format_Invalid || format >= QImage::NImageFormats ||
      resource.size() - qint64(sizeof header) != qint64(bytesPerLine) * height)
    return {};
  const uchar* rows = data + sizeof header;
  const QImage image(rows, int(width), int(height), qsizetype(bytesPerLine),
                     static_cast<QImage::Format>(format));
  // The image borrows the resource's bytes, which must outlast it. QImage wants rows aligned to 32
  // bits, so misaligned ones are copied.
  return reinterpret_cast<quintptr>(rows) % alignof(quint32) == 0 ? image : image.copy();
}

}  // namespace terkolo
