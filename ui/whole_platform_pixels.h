// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRegion>

class QWidget;

namespace terkolo {

// Platform-specific (Qt's Wayland windows): Qt rounds each region a window
// paints again outwards to the platform's pixels, then paints it in the
// screen's own pixels. Qt 6.4 to 6.8 clear the rounded region to
// transparent first; later Qt, in an opaque window, takes it as painted and
// does not bring it up to date from the frame before. At a factor that
// puts the edge of a part on a fraction of a platform pixel, the ring
// between the two is left cleared or stale: a seam. So the region every
// window is about to paint is grown to whole platform pixels first, and
// painted whole, with everything in it, from the window down.
class WholePlatformPixels : public QObject {
  Q_OBJECT

 public:
  // Watches every window of the application from now on; once.
  static void watchApplication();

  // The smallest whole number of the window's own pixels that covers whole
  // platform pixels at a factor (a multiple of 1/8, so at most 8); 1 where
  // none up to 8 does.
  static int step(qreal factor);
  // Each rectangle of the region grown outwards to multiples of step.
  static QRegion onGrid(const QRegion& region, int step);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;
  static void enlargeDirtyRegion(QWidget* window);
};

}  // namespace terkolo
