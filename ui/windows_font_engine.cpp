// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows_font_engine.h"

#include <QList>
#include <QtGlobal>

namespace terkolo {

QByteArray withGdiFontEngine(const QByteArray& platform) {
  // Needed before the split: an empty setting gives one empty part, which the name check would
  // return unchanged.
  if (platform.isEmpty()) return QByteArrayLiteral("windows:nodirectwrite");
  const QList<QByteArray> parts = platform.split(':');
  if (parts.first() != "windows") return platform;
  for (const QByteArray& option : parts)
    if (option.startsWith("fontengine=") || option == "nodirectwrite") return platform;
  // Earlier options stay: "windows:darkmode=1" becomes "windows:darkmode=1:nodirectwrite".
  return platform + ":nodirectwrite";
}

void useGdiFontEngine() {
#ifdef Q_OS_WIN
  // An unset variable reads as empty, so it too gets the default.
  qputenv("QT_QPA_PLATFORM", withGdiFontEngine(qgetenv("QT_QPA_PLATFORM")));
#endif
}

}  // namespace terkolo
