// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_texts.h"

#include <QStringList>

namespace terkolo {

namespace {

// Turns a BoardState into the Czech strings the board shows, keeping nothing between calls.
// BoardTexts::of() builds the title, the mode and one card per player at every stage, then adds
// the winner once the game is over, or the thrower, darts and sum while it is played.
const QChar kTimes(0x00D7);
const QString kDot = QStringLiteral(" · ");

// 1 šipka, 2–4 šipky, 5 a více šipek.
QString dartsPerTurn(int n) {
  const char* word = n == 1 ? "šipka" : n >= 2 && n <= 4 ? "šipky" : "šipek";
  return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(word);
}

QString modeText(const BoardState& s) {
  const QString game =
      s.classic ? QStringLiteral("Klasická · cíl ") : QStringLiteral("Automat · od ");
  return game + QString::number(s.target) + kDot + dartsPerTurn(s.dartsPerTurn);
}

QString titleText(const BoardState& s) {
  switch (s.stage) {
    case BoardState::Stage::Setup:
      return QStringLiteral("Nová hra");
    case BoardState::Stage::Playing:
      return QStringLiteral("Kolo ") + QString::number(s.round);
    case BoardState::Stage::Over:
      return QStringLiteral("Konec hry");
  }
  // Reached only with a value outside the enum, since each stage returns above.
  return {};
}

BoardTexts::Card card(const BoardState& s, const BoardState::Player& p) {
  BoardTexts::Card c;
  c.signature = p.signature;
  // During setup a card carries the signature alone, in the plain tone.
  if (s.stage == BoardState::Stage::Setup) return c;
  c.caption = s.classic ? QStringLiteral("Body") : QStringLiteral("Zbývá");
  c.total = QString::number(p.total);
  if (p.place > 0) c.place = QString::number(p.place) + QLatin1Char('.');
  // A voided turn shows a word instead of its 0 points, so it can't be taken for a turn that
  // scored nothing.
  if (p.hasLast)
    c.last = QStringLiteral("Minulý tah: ") +
             (p.lastVoided ? QStringLiteral("neplatný") : QString::number(p.last));
  // A place outranks the turn: a player both placed and current gets the Placed tone.
  c.tone = p.place > 0 ? BoardTexts::Tone::Placed
           : p.current ? BoardTexts::Tone::Current
                       : BoardTexts::Tone::Plain;
  return c;
}

QString dartsText(const BoardState& s) {
  QStringList shown;
  for (const BoardState::Dart& d : s.darts) shown << BoardTexts::dart(d);
  // A factor pressed before its dart is typed comes last, without a value: darts 20 and treble 20
  // with a pending 2 read "20 · 3×20 · 2×".
  if (s.pendingMultiplier > 1) shown << QString::number(s.pendingMultiplier) + kTimes;
  return shown.join(kDot);
}

}  // namespace

QString BoardTexts::dart(const BoardState::Dart& d) {
  if (d.multiplier <= 1) return QString::number(d.value);
  return QString::number(d.multiplier) + kTimes + QString::number(d.value);
}

BoardTexts BoardTexts::of(const BoardState& s) {
  BoardTexts t;
  t.title = titleText(s);
  t.mode = modeText(s);
  for (const BoardState::Player& p : s.players) t.cards.push_back(card(s, p));
  if (s.players.empty()) t.notice = QStringLiteral("Zatím žádní hráči");
  if (s.stage == BoardState::Stage::Over) {
    t.winner = QStringLiteral("Vítěz: ") + s.winner;
  } else if (s.stage == BoardState::Stage::Playing) {
    for (const BoardState::Player& p : s.players)
      if (p.current) t.who = QStringLiteral("Hází ") + p.signature;
    t.darts = dartsText(s);
    t.sum = QStringLiteral("Součet ") + QString::number(s.turnSum);
  }
  return t;
}

}  // namespace terkolo
