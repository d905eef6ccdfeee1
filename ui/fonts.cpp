// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <array>

namespace terkolo {

namespace {

struct Choice {
  QString named;
  QString standIn;
  QString chosen;
};

// Whether the font database lists the family, with or without a foundry.
bool installed(const QStringList& families, const QString& family) {
  for (const QString& entry : families) {
    const QStringView name = QStringView(entry).left(entry.indexOf(QLatin1String(" [")));
    if (name.compare(family, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// Where neither is installed the named family stays, and Qt's own fallback
// search picks a face as it would have.
std::array<Choice, 3> choose() {
  std::array<Choice, 3> choices = {
      {{QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"), {}},
       {QStringLiteral("Arial Black"), QStringLiteral("Lato"), {}},
       {QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"), {}}}};
  const QStringList families = QFontDatabase::families();
  for (Choice& c : choices)
    c.chosen =
        !installed(families, c.named) && installed(families, c.standIn) ? c.standIn : c.named;
  return choices;
}

}  // namespace

QString chosenFamily(const QString& named) {
  static const std::array<Choice, 3> choices = choose();
  for (const Choice& c : choices)
    if (c.named == named) return c.chosen;
  return named;
}

QFont windowFont(const QString& family, int pixelSize, bool bold, bool italic) {
  QFont font(chosenFamily(family));
  font.setPixelSize(pixelSize);
  if (family == QLatin1String("Arial Black"))
    font.setWeight(QFont::Black);
  else if (bold)
    font.setBold(true);
  font.setItalic(italic);
  return font;
}

}  // namespace terkolo
