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
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStyleFactory>
#include <QStyleHints>
#include <QTest>
#include <QWindow>
#include <QtMath>
#include <algorithm>

#include "fonts.h"
#include "main.h"
#include "stretch_fit.h"
#include "windows_font_engine.h"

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

  // Each face the window names, or its stand-in, is the face drawn, at every
  // weight the window uses: no fallback to another family.
  void faces_are_the_ones_chosen_data() {
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("Verdana") << QStringLiteral("Verdana") << false << false;
    QTest::newRow("Verdana bold") << QStringLiteral("Verdana") << true << false;
    QTest::newRow("Arial Black") << QStringLiteral("Arial Black") << true << false;
    QTest::newRow("Comic Sans MS") << QStringLiteral("Comic Sans MS") << true << true;
  }

  void faces_are_the_ones_chosen() {
    QFETCH(QString, named);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    const QFontInfo face(terkolo::windowFont(named, 20, bold, italic));
    QCOMPARE(face.family(), terkolo::chosenFamily(named));
    QCOMPARE(face.italic(), italic);
    QVERIFY(!face.fixedPitch());
  }

  // Text narrowed to fit is drawn narrowed at this scale, large or small: the
  // ink of a text fitted to a room stays inside that room on the screen.
  void narrowed_text_is_drawn_narrow_data() {
    QTest::addColumn<QString>("named");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("percent");  // the room, in percent of the text's full extent
    QTest::newRow("signature") << QStringLiteral("Arial Black") << 96 << "WM" << 70;
    QTest::newRow("throw field") << QStringLiteral("Arial Black") << 96 << "100" << 80;
    QTest::newRow("factor") << QStringLiteral("Arial Black") << 64 << "WW" << 60;
    QTest::newRow("turn's list") << QStringLiteral("Verdana") << 16 << "100, 100, 100, 100, " << 75;
  }

  void narrowed_text_is_drawn_narrow() {
    QFETCH(QString, named);
    QFETCH(int, pixels);
    QFETCH(QString, text);
    QFETCH(int, percent);
    const QFont font = terkolo::windowFont(named, pixels, true);
    const int room = terkolo::StretchFit::extent(text, font) * percent / 100;
    const terkolo::StretchFit fit(font, text, room);
    QVERIFY(fit.fits() && fit.stretch() < 100);
    // Drawn as the window's backing store is, in device pixels at the scale.
    const QFontMetrics metrics(fit.font());
    QImage sheet(qCeil((room + 200) * scale_), qCeil((metrics.height() + 40) * scale_),
                 QImage::Format_RGB32);
    sheet.setDevicePixelRatio(scale_);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setFont(fit.font());
    painter.setPen(Qt::black);
    painter.drawText(100, 20 + metrics.ascent(), text);
    painter.end();
    int left = sheet.width(), right = -1;
    for (int y = 0; y < sheet.height(); ++y)
      for (int x = 0; x < sheet.width(); ++x)
        if (sheet.pixel(x, y) != qRgb(255, 255, 255)) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    QVERIFY(right >= left);
    // One device pixel of antialiasing at either end.
    QVERIFY2(left >= qFloor(100 * scale_) - 1 && right <= qCeil((100 + room) * scale_),
             qPrintable(QStringLiteral("ink %1..%2, room %3..%4 at stretch %5")
                            .arg(left)
                            .arg(right)
                            .arg(100 * scale_)
                            .arg((100 + room) * scale_)
                            .arg(fit.stretch())));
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

// The platform set up as the program sets it up.
int main(int argc, char* argv[]) {
  terkolo::useGdiFontEngine();
  QApplication app(argc, argv);
  TestWindowsDesktop test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_windows_desktop.moc"
