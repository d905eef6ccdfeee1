// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace terkolo {

// A picture stored in the resources as raw pixels while building (a .pixels
// file of render_icon): no decoding, and the image refers to the program's own
// copy of the pixels, read-only, wherever their rows are aligned as QImage
// needs. A null image where the resource is missing or not such a file.
QImage storedPicture(const QString& path);

}  // namespace terkolo
