// SPDX-License-Identifier: GPL-3.0-or-later
#include "own_look.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleHints>
#include <QStyleOption>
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

// Fusion draws buttons, arrows and spin boxes through a picture of their own,
// so they look the same wherever they lie; Qt 6.11 paints the table's header
// sections straight into the window, where the rounding of their gradient
// follows the window's device pixels: centred full screen, the header came out
// a level lighter in one row than in the normal window at the same factor.
// Drawn through a picture, as Qt 6.8 drew them, they are alike anywhere.
class OwnStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element != CE_HeaderSection || option->rect.isEmpty() || !painter->device()) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    const qreal ratio = painter->device()->devicePixelRatio();
    QPixmap picture(option->rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
      QPainter inner(&picture);
      inner.setRenderHints(painter->renderHints());
      inner.translate(-option->rect.topLeft());
      QProxyStyle::drawControl(element, option, &inner, widget);
    }
    painter->drawPixmap(option->rect.topLeft(), picture);
  }
};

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
  QApplication::setStyle(new OwnStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
  QApplication::setPalette(ownPalette());
}

}  // namespace terkolo
