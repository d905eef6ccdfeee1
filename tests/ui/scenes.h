// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Scenes of the window compared between a full screen and the normal window
// drawn at the same factor: brought about by the scorer's clicks and keys,
// and grabbed as drawn.

#include <QImage>
#include <QMessageBox>
#include <QPoint>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QToolButton>

#include "full_screen.h"
#include "own_look.h"
#include "up_down.h"
#include "window_driver.h"

namespace driver {

inline const QSize kLayout(736, 344);

// Brings a fresh window to one of the scenes compared below.
inline QString stage(TMain& m, const QString& scene) {
  if (scene == QLatin1String("box")) {
    addPlayer(m, QStringLiteral("AB"));
    return {};
  }
  for (const char* name : {"A", "B", "C"}) addPlayer(m, QLatin1String(name));
  if (scene == QLatin1String("setup")) return {};
  for (int i = 0; i < 7; ++i) click(m.UpDown2->downArrow());  // target 30
  click(m.Button3);
  if (scene == QLatin1String("playing")) return play(m, QStringLiteral("10 10 5 7 0 0 F2 3"));
  return play(m, QStringLiteral("10 10 5 10 10 10_ 7 0 0 5 0 0 1 1 1"));  // over
}

// The box scene's picture is the error box, grabbed while it is open; how far
// its middle is from the window's goes to boxOff.
inline QImage grabScene(TMain& m, const QString& scene, bool fullScreen, QPoint* boxOff = nullptr) {
  if (scene != QLatin1String("box")) {
    const QImage whole = m.grab().toImage();
    if (!fullScreen) return whole;
    const qreal ratio = m.devicePixelRatioF();
    const QSize screen = m.screen()->size() * m.screen()->devicePixelRatio();
    const QPoint at = terkolo::FullScreen::offset(screen, kLayout, ratio);
    return whole.copy(QRect(at * ratio, kLayout * ratio));
  }
  QImage shot;
  const BoxWatch watch([&shot, &m, boxOff](QMessageBox* box) {
    shot = box->grab().toImage();
    if (boxOff) *boxOff = box->geometry().center() - m.geometry().center();
    click(box->button(QMessageBox::Ok));
  });
  click(m.Button3);
  return shot;
}

// A run with TERKOLO_SCENE draws that scene in the normal window and saves it.
inline int drawScene(const QString& scene, const QString& file) {
  terkolo::useOwnLook();
  TMain m;
  m.show();
  if (!QTest::qWaitForWindowActive(&m)) return 2;
  const QString failed = stage(m, scene);
  if (!failed.isEmpty()) {
    qWarning("%s", qPrintable(failed));
    return 3;
  }
  const QImage shot = grabScene(m, scene, false);
  return !shot.isNull() && shot.save(file) ? 0 : 4;
}

}  // namespace driver
