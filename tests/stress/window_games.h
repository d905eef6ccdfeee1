// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole games played through the real window with mouse and keyboard, the
// choices taken from a seed: shared by the load test and the memory check.

#include <QCoreApplication>
#include <QToolButton>
#include <algorithm>
#include <random>

#include "game.h"
#include "up_down.h"
#include "window_driver.h"

namespace stress {

class WindowGames {
 public:
  // resets: now and then reset a game in the middle instead of playing it out.
  WindowGames(TMain& window, std::uint64_t seed, bool resets = true)
      : m_(window), random_(seed), resets_(resets) {}

  // From setup back to setup: a new roster and settings, darts aimed at the
  // goal until the game is over (now and then a reset in the middle instead),
  // then Reset. Empty when everything went as it should; otherwise what did not.
  QString playOne() {
    if (QString problem = setUp(); !problem.isEmpty()) return problem;
    const int resetAfter = resets_ && below(100) < 15 ? below(40) : -1;
    for (int dart = 0; m_.game().phase() == terkolo::Phase::Playing; ++dart) {
      if (dart == resetAfter) break;
      if (dart > 2000) return QStringLiteral("the game does not end");
      if (QString problem = throwDart(); !problem.isEmpty()) return problem;
      const std::string check = m_.game().checkConsistency();
      if (!check.empty()) return QStringLiteral("dart %1: %2").arg(dart).arg(check.c_str());
    }
    if (resetAfter < 0) {
      if (driver::phase(m_) != QStringLiteral("over")) return QStringLiteral("not over");
      if (m_.Hrac->text().toStdString() != m_.game().Winner || m_.game().Winner.empty())
        return QStringLiteral("the winner is not shown");
    }
    driver::click(m_.Button4);
    QCoreApplication::processEvents();
    if (driver::phase(m_) != QStringLiteral("setup")) return QStringLiteral("reset failed");
    return {};
  }

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // Types into the signature field and presses "+" or "-". Letters beyond
  // ASCII arrive as a key event carrying the text, as from a Czech keyboard.
  void signature(const QString& text, QPushButton* button) {
    driver::click(m_.Edit3);
    m_.Edit3->selectAll();
    for (const QChar c : text) {
      if (c.unicode() < 0x80) {
        QTest::keyClick(m_.Edit3, c.toLatin1());
      } else {
        QTest::sendKeyEvent(QTest::Press, m_.Edit3, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, m_.Edit3, Qt::Key_unknown, QString(c), Qt::NoModifier);
      }
    }
    driver::click(button);
  }

  QString setUp() {
    static const QStringList kSignatures = {"AB", "č", "Ž1", "x", "AB", "ř", "Q", "Ňa", "12"};
    for (const QString& name : driver::roster(m_)) signature(name, m_.Button2);
    const int players = 2 + below(5);
    for (int i = 0; i < players; ++i)
      signature(kSignatures[below(static_cast<int>(kSignatures.size()))], m_.Button1);
    if (below(3) == 0) driver::click(m_.Button5);
    const bool classic = below(2) == 0;
    driver::click(classic ? m_.RadioButton1 : m_.RadioButton2);
    for (int i = below(3); i > 0; --i)
      driver::click(below(2) ? m_.UpDown1->upArrow() : m_.UpDown1->downArrow());
    driver::click(m_.Edit2);
    m_.Edit2->selectAll();
    QTest::keyClicks(m_.Edit2, QString::number(classic ? 20 + 10 * below(4) : 40 + 20 * below(13)));
    driver::click(m_.Button3);
    QCoreApplication::processEvents();
    if (driver::roster(m_).size() != players) return QStringLiteral("roster not built");
    if (driver::phase(m_) != QStringLiteral("playing")) return QStringLiteral("did not start");
    return {};
  }

  // A ring of 5 to 10, or in Automat the checkout or at least 100 points.
  QString throwDart() {
    const terkolo::Game& game = m_.game();
    QString keys;
    int value = 5 + below(6);
    if (!m_.RadioButton1->isChecked()) {
      const int left = game.Scores[game.CurrentPlayer] - game.TurnSum;
      int factor = 1 + below(3);
      if (left <= 100) {
        factor = left % factor == 0 ? factor : 1;
        value = left / factor;
      } else {
        value = factor == 1 ? 100 : std::min(100, left / factor);
        if (factor * value < 100) factor = 1, value = 100;
      }
      keys = factor == 1 ? QStringLiteral("F4 ") : QStringLiteral("F%1 ").arg(factor);
    }
    // Space leaves a blank in the field; only a ring value still fits after it.
    const bool space = m_.RadioButton1->isChecked() && below(4) == 0;
    const QString confirm = space ? QStringLiteral("_") : QString();
    const QString problem = driver::play(m_, keys + QString::number(value) + confirm);
    QCoreApplication::processEvents();  // let the window paint, as it would between darts
    return problem;
  }

  TMain& m_;
  std::mt19937_64 random_;
  bool resets_;
};

}  // namespace stress
