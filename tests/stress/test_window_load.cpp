// SPDX-License-Identifier: GPL-3.0-or-later
// The real window under load: hundreds of whole games, some reset in the
// middle, and the memory the process holds must not grow with their number.

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "heap.h"
#include "own_look.h"
#include "window_games.h"

class TestWindowLoad : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { terkolo::useOwnLook(); }

  // Every batch plays the same games (same seed; only the order draw differs),
  // so once the first batches have filled Qt's caches (glyphs, text layouts,
  // styles) for them, a batch needs no new memory unless something is lost
  // on the way. Some caches go on filling through the first batches measured
  // (Qt 6.8 on Windows by up to 48 KiB, then flat; a few KiB here), so only
  // the later half of them is judged. A loss comes back with every batch; a
  // cache filled once more is one step, so the largest step is left out.
  void memory_does_not_grow_with_games() {
    constexpr int kWarmUpBatches = 2;
    constexpr int kBatches = 6;
    constexpr int kBatch = 50;
    constexpr int kJudged = kBatches / 2;
    // Less than one lost block (at least 32 bytes) per game, over the judged
    // batches but the one with the largest step.
    constexpr long kTolerance = 32 * kBatch * (kJudged - 1) / 4;

    TMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto playBatch = [&window](int batch) {
      stress::WindowGames games(window, 20261215);
      for (int i = 0; i < kBatch; ++i) {
        const QString problem = games.playOne();
        if (!problem.isEmpty())
          return QStringLiteral("batch %1 game %2: %3").arg(batch).arg(i).arg(problem);
      }
      QCoreApplication::processEvents();
      return QString();
    };

    for (int b = 0; b < kWarmUpBatches; ++b) QCOMPARE(playBatch(b), QString());
    std::vector<long> heap = {static_cast<long>(stress::liveHeapBytes())};
    const long rssAfterWarmUp = stress::statusKb("VmRSS");
    for (int b = 0; b < kBatches; ++b) {
      QCOMPARE(playBatch(kWarmUpBatches + b), QString());
      heap.push_back(static_cast<long>(stress::liveHeapBytes()));
    }
    QString figures;
    for (const long bytes : heap) figures += QString::number(bytes - heap[0]) + QLatin1Char(' ');
    std::printf(
        "%d games; live heap %ld bytes after warm-up, then change after each batch of %d: "
        "%s\nVmRSS %ld kB after warm-up, %ld kB at the end; VmHWM %ld kB\n",
        (kWarmUpBatches + kBatches) * kBatch, heap[0], kBatch, qPrintable(figures), rssAfterWarmUp,
        stress::statusKb("VmRSS"), stress::statusKb("VmHWM"));
    const std::size_t first = heap.size() - 1 - kJudged;
    long largestStep = 0;
    for (std::size_t i = first + 1; i < heap.size(); ++i)
      largestStep = std::max(largestStep, heap[i] - heap[i - 1]);
    const long growth = heap.back() - heap[first] - largestStep;
    QVERIFY2(growth < kTolerance,
             qPrintable(QStringLiteral("the heap grew by %1 bytes over %2 games, "
                                       "its largest step of %3 bytes aside")
                            .arg(growth)
                            .arg(kJudged * kBatch)
                            .arg(largestStep)));
  }
};

QTEST_MAIN(TestWindowLoad)
#include "test_window_load.moc"
