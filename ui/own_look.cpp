// SPDX-License-Identifier: GPL-3.0-or-later
#include "own_look.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleHints>
#include <array>

namespace terkolo {

namespace {

struct RoleColours {
  QPalette::ColorRole role;
  QRgb normal;  // active and inactive windows alike
  QRgb disabled;
};

// Fusion's light palette, as the window has always been drawn.
constexpr std::array<RoleColours, 20> kColours{{
    {QPalette::WindowText, 0xff000000, 0xffbebebe},
    {QPalette::Button, 0xffefefef, 0xffefefef},
    {QPalette::Light, 0xffffffff, 0xffffffff},
    {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
    {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
    {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
    {QPalette::Text, 0xff000000, 0xffbebebe},
    {QPalette::BrightText, 0xffffffff, 0xffffffff},
    {QPalette::ButtonText, 0xff000000, 0xffbebebe},
    {QPalette::Base, 0xffffffff, 0xffefefef},
    {QPalette::Window, 0xffefefef, 0xffefefef},
    {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
    {QPalette::Highlight, 0xff308cc6, 0xff919191},
    {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
    {QPalette::Link, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
    {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
    {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
    {QPalette::ToolTipText, 0xff000000, 0xff000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
}};

}  // namespace

QPalette ownPalette() {
  QPalette palette;
  for (const RoleColours& c : kColours) {
    palette.setColor(QPalette::Active, c.role, QColor::fromRgba(c.normal));
    palette.setColor(QPalette::Inactive, c.role, QColor::fromRgba(c.normal));
    palette.setColor(QPalette::Disabled, c.role, QColor::fromRgba(c.disabled));
  }
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  // Newer Qt draws some marks in an accent colour, which would otherwise come
  // from the desktop.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Accent, palette.color(group, QPalette::Highlight));
#endif
  return palette;
}

void useOwnLook() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Also keeps what the platform draws for us light, such as Windows' frame.
  QGuiApplication::styleHints()->setColorScheme(Qt::ColorScheme::Light);
#endif
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(ownPalette());
}

}  // namespace terkolo
