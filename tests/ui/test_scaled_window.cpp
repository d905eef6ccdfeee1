// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a screen scaled by QT_SCALE_FACTOR (ctest runs this at 1.5
// and 2): pictures drawn at the screen's pixel density, the throw field's
// frames whole and alike on every side, the layout unchanged.

#include <QImage>
#include <QPainter>
#include <cmath>

#include "own_look.h"
#include "picture_label.h"
#include "window_driver.h"

namespace {

// Colour runs from the edge of image inward along a ray: "000000x2 ffffffx4 ...".
struct Run {
  QRgb colour;
  int length;
};

QList<Run> RunsInward(const QImage& image, QPoint start, QPoint step, int count) {
  QList<Run> runs;
  for (QPoint p = start; image.rect().contains(p) && runs.size() <= count; p += step) {
    const QRgb c = image.pixel(p) | 0xff000000u;
    if (!runs.isEmpty() && runs.last().colour == c)
      ++runs.last().length;
    else
      runs.append({c, 1});
  }
  return runs.mid(0, count);
}

QString Describe(const QList<Run>& runs) {
  QStringList parts;
  for (const Run& run : runs)
    parts << QStringLiteral("%1x%2")
                 .arg(run.colour & 0xffffff, 6, 16, QLatin1Char('0'))
                 .arg(run.length);
  return parts.join(QLatin1Char(' '));
}

// How much neighbouring pixels differ, on average: fine detail scores high,
// a smoothly enlarged picture low.
double Detail(const QImage& image) {
  const QImage img = image.convertToFormat(QImage::Format_ARGB32);
  double sum = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 1; x < img.width(); ++x) {
      const QRgb a = img.pixel(x - 1, y), b = img.pixel(x, y);
      sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
             std::abs(qBlue(a) - qBlue(b));
    }
  return sum / (img.width() * img.height());
}

// The device pixels a widget covers in a grab of its window.
QRect DeviceRect(const QWidget* widget, const QWidget* window, qreal ratio) {
  const QRectF logical(widget->mapTo(window, QPoint()), widget->size());
  const QRectF scaled(logical.topLeft() * ratio, logical.size() * ratio);
  return QRect(QPoint(qRound(scaled.left()), qRound(scaled.top())),
               QPoint(qRound(scaled.right()) - 1, qRound(scaled.bottom()) - 1));
}

}  // namespace

class TestScaledWindow : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    terkolo::useOwnLook();
    TMain m;
    if (m.devicePixelRatioF() <= 1.0) QSKIP("needs a scaled screen, e.g. QT_SCALE_FACTOR=2");
  }

  void layout_is_kept() {
    TMain m;
    const qreal ratio = m.devicePixelRatioF();
    QCOMPARE(m.size(), QSize(736, 344));
    const QPixmap shot = m.grab();
    QCOMPARE(shot.devicePixelRatio(), ratio);
    QCOMPARE(shot.deviceIndependentSize(), QSizeF(736, 344));
    QCOMPARE(m.Image1->geometry(), QRect(168, 8, 105, 105));
    QCOMPARE(m.Hod->geometry().topLeft(), QPoint(576, 72));
  }

  // The intro picture is drawn from a rendering at or above the screen's density, not a
  // 100-pixel bitmap enlarged.
  void picture_is_sharp() {
    TMain m;
    const qreal ratio = m.devicePixelRatioF();
    const QPixmap picture = m.Image1->pixmap();
    QCOMPARE(picture.devicePixelRatio(), ratio);
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(100, 100));
    QCOMPARE(picture.size(), QSize(qRound(100 * ratio), qRound(100 * ratio)));

    const QImage shown = m.Image1->grab().toImage().copy(QRect(QPoint(), picture.size()));
    QCOMPARE(shown.devicePixelRatio(), ratio);
    // The same picture rendered at 100 pixels and enlarged, as a blurred reference.
    QImage small(100, 100, QImage::Format_ARGB32_Premultiplied);
    small.fill(m.Uvod->palette().color(QPalette::Window));
    {
      QPainter painter(&small);
      painter.drawImage(0, 0, QImage(QStringLiteral(":/terkolo/intro@1x.png")));
    }
    const QImage enlarged =
        small.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double sharp = Detail(shown), blurred = Detail(enlarged);
    QVERIFY2(sharp > 1.25 * blurred,
             qPrintable(QStringLiteral("detail %1 against %2 enlarged").arg(sharp).arg(blurred)));
  }

  // Any density takes the smallest rendering at or above it, scaled down:
  // sharper than the 1x picture enlarged to the same size.
  void picture_at_any_density_data() {
    QTest::addColumn<qreal>("ratio");
    for (qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0})
      QTest::newRow(qPrintable(QString::number(ratio))) << ratio;
  }

  void picture_at_any_density() {
    QFETCH(qreal, ratio);
    TMain m;  // loads the resources
    const QPixmap picture =
        terkolo::PictureLabel::picture(QStringLiteral(":/terkolo/intro"), 100, ratio);
    QCOMPARE(picture.devicePixelRatio(), ratio);
    QCOMPARE(picture.size(), QSize(qRound(100 * ratio), qRound(100 * ratio)));
    const QImage one(QStringLiteral(":/terkolo/intro@1x.png"));
    QCOMPARE(one.size(), QSize(100, 100));
    if (ratio == 1.0) {
      QCOMPARE(picture.toImage().convertToFormat(one.format()), one);
      return;
    }
    const QImage enlarged =
        one.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double sharp = Detail(picture.toImage()), blurred = Detail(enlarged);
    QVERIFY2(sharp > 1.15 * blurred,
             qPrintable(QStringLiteral("detail %1 against %2 enlarged").arg(sharp).arg(blurred)));
  }

  // The density is only sure once the window is on its screen: a picture made
  // for another density is made again when shown.
  void picture_follows_the_screen() {
    TMain m;
    const qreal ratio = m.devicePixelRatioF();
    m.Image1->setPixmap(
        terkolo::PictureLabel::picture(QStringLiteral(":/terkolo/intro"), 100, 1.0));
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QCOMPARE(m.Image1->pixmap().devicePixelRatio(), ratio);
    QCOMPARE(m.Image1->pixmap().size(), QSize(qRound(100 * ratio), qRound(100 * ratio)));
  }

  void window_icon_has_sharp_sizes() {
    TMain m;
    const qreal ratio = m.devicePixelRatioF();
    const QPixmap pixmap = m.windowIcon().pixmap(QSize(32, 32), ratio);
    QVERIFY(pixmap.width() >= qRound(32 * ratio));
  }

  // Frame widths in device pixels, from outside in: black 1, white 3, black 3
  // (and the 2-pixel white edge) times the scale, whole pixels only, the same
  // on all four sides.
  void throw_field_frames_data() {
    QTest::addColumn<QPoint>("offset");  // of the field within its parent, logical
    QTest::newRow("in the window") << QPoint(-1, -1);
    QTest::newRow("at an odd offset") << QPoint(137, 21);
    QTest::newRow("at another odd offset") << QPoint(35, 53);
  }

  void throw_field_frames() {
    QFETCH(QPoint, offset);
    TMain m;
    QWidget* window = &m;
    TObru_Edit* hod = m.Hod;
    QWidget holder;
    if (offset.x() < 0) {
      driver::addPlayer(m, QStringLiteral("AB"));
      driver::addPlayer(m, QStringLiteral("CD"));
      driver::click(m.Button3);
      QCOMPARE(driver::phase(m), QStringLiteral("playing"));
    } else {
      // A field made like the window's, where its edges fall between device pixels.
      holder.resize(400, 250);
      hod = new TObru_Edit(&holder);
      hod->setFont(m.Hod->font());
      hod->SetBorder1Height(3);
      hod->SetBorder2Height(3);
      hod->SetBorder3Height(1);
      hod->move(offset);
      window = &holder;
    }
    QTest::keyClicks(hod, QStringLiteral("7"));
    const qreal ratio = m.devicePixelRatioF();
    const QImage shot = window->grab().toImage();
    const QRect field = DeviceRect(hod, window, ratio);
    QVERIFY(shot.rect().contains(field));

    const QRgb black = 0xff000000u, white = 0xffffffffu;
    // Each side read from just outside the field, a quarter of the way along
    // (clear of the typed digit).
    const QPoint qx(field.left() + field.width() / 4, 0), qy(0, field.top() + field.height() / 4);
    const struct {
      const char* side;
      QPoint start, step;
    } rays[] = {
        {"left", QPoint(field.left() - 1, qy.y()), {1, 0}},
        {"right", QPoint(field.right() + 1, qy.y()), {-1, 0}},
        {"top", QPoint(qx.x(), field.top() - 1), {0, 1}},
        {"bottom", QPoint(qx.x(), field.bottom() + 1), {0, -1}},
    };
    const int outer = qRound(1 * ratio);
    const int middle = qRound(4 * ratio) - outer;
    const int inner = qRound(7 * ratio) - outer - middle;
    for (const auto& ray : rays) {
      const QList<Run> runs = RunsInward(shot, ray.start, ray.step, 5);
      const QString seen = QStringLiteral("%1: %2").arg(ray.side, Describe(runs));
      QVERIFY2(runs.size() == 5, qPrintable(seen));
      QVERIFY2(runs[0].colour != black && runs[0].colour != white, qPrintable(seen));
      QVERIFY2(runs[1].colour == black && runs[1].length == outer, qPrintable(seen));
      QVERIFY2(runs[2].colour == white && runs[2].length == middle, qPrintable(seen));
      QVERIFY2(runs[3].colour == black && runs[3].length == inner, qPrintable(seen));
      QVERIFY2(runs[4].colour == white, qPrintable(seen));
    }
  }
};

QTEST_MAIN(TestScaledWindow)
#include "test_scaled_window.moc"
