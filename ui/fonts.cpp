#include "fonts.h"

namespace terkolo {

void installFontFallbacks() {
  QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
  QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("Lato"));
  QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
}

QFont windowFont(const QString& family, int pixelSize, bool bold, bool italic) {
  QFont font(family);
  font.setPixelSize(pixelSize);
  if (family == QLatin1String("Arial Black"))
    font.setWeight(QFont::Black);
  else if (bold)
    font.setBold(true);
  font.setItalic(italic);
  return font;
}

}  // namespace terkolo
