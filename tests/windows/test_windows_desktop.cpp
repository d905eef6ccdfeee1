// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: the window on the real windows platform at the display scale
// the desktop is set to. check_desktop.sh sets LogPixels in a Wine prefix of
// its own and names the value in TERKOLO_DPI. Qt must take the scale from
// Windows, the window must cover 736×344 logical pixels times that scale on
// the screen, and the icons Windows gets for the window must come from sizes
// drawn at or above the size Windows asks for, never enlarged. It also tells
// which colour scheme Qt reads from the desktop.

#include <windows.h>

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QStyleFactory>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include "main.h"

namespace {

int expectedDpi() { return qEnvironmentVariableIntValue("TERKOLO_DPI"); }

QSize bitmapSize(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return {};
  BITMAP bitmap{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return {bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
}

}  // namespace

class TestWindowsDesktop : public QObject {
  Q_OBJECT

  qreal scale_ = 0;

 private slots:
  void initTestCase() {
    QCOMPARE(QApplication::platformName(), QStringLiteral("windows"));
    QVERIFY2(expectedDpi() >= 96, "TERKOLO_DPI names the desktop's LogPixels");
    scale_ = expectedDpi() / 96.0;
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  }

  // The setting really is the desktop's, and Qt follows it exactly.
  void scale_follows_the_desktop() {
    const QSettings desktop(QStringLiteral("HKEY_CURRENT_USER\\Control Panel\\Desktop"),
                            QSettings::NativeFormat);
    QCOMPARE(desktop.value(QStringLiteral("LogPixels"), 96).toInt(), expectedDpi());
    QCOMPARE(QApplication::primaryScreen()->devicePixelRatio(), scale_);
  }

  // The colour scheme Qt reads from the desktop (TERKOLO_SCHEME, light unless
  // it says dark), as long as the program asks for none of its own.
  void scheme_follows_the_desktop() {
    const bool dark = qgetenv("TERKOLO_SCHEME") == "dark";
    QCOMPARE(QGuiApplication::styleHints()->colorScheme(),
             dark ? Qt::ColorScheme::Dark : Qt::ColorScheme::Light);
  }

  void window_covers_its_size_times_the_scale() {
    TMain m;
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QCOMPARE(m.size(), QSize(736, 344));
    QCOMPARE(m.windowHandle()->devicePixelRatio(), scale_);
    RECT client{};
    QVERIFY(GetClientRect(reinterpret_cast<HWND>(m.winId()), &client));
    QCOMPARE(QSize(client.right - client.left, client.bottom - client.top),
             QSize(qRound(736 * scale_), qRound(344 * scale_)));
  }

  // Windows asks for the small icon (title bar) and the large one (task
  // switcher) in device pixels; each must be drawn from a size at least as big.
  void icons_windows_gets_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("logical");
    QTest::newRow("small") << int(ICON_SMALL) << 16;
    QTest::newRow("big") << int(ICON_BIG) << 32;
  }

  void icons_windows_gets() {
    QFETCH(int, which);
    QFETCH(int, logical);
    TMain m;
    QApplication::setWindowIcon(m.windowIcon());
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    const auto hwnd = reinterpret_cast<HWND>(m.winId());
    QSize size;
    QTRY_VERIFY((size = bitmapSize(
                     reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, WPARAM(which), 0))))
                    .isValid());
    QCOMPARE(size.width(), size.height());
    QVERIFY2(size.width() >= qRound(logical * scale_),
             qPrintable(QStringLiteral("%1 px at scale %2").arg(size.width()).arg(scale_)));
    int stored = 0;
    for (const QSize& s : m.windowIcon().availableSizes())
      if (s.width() >= size.width() && (stored == 0 || s.width() < stored)) stored = s.width();
    QVERIFY2(stored > 0, qPrintable(QStringLiteral("no stored size for %1 px").arg(size.width())));
  }
};

QTEST_MAIN(TestWindowsDesktop)
#include "test_windows_desktop.moc"
