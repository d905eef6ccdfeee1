// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcer.h"

#include <utility>

#include "czech.h"

namespace terkolo {

// Builds one Czech announcement out of several game events. The started, turnCompleted and placed
// events only collect sentences in pending_ through add, and nothing is spoken until turnBegun or
// finished calls handOver, which passes the whole text to say_. The flag winnerSaid_ links placed
// to finished within one announcement.
Announcer::Announcer(Say say, Silence silence)
    : say_(std::move(say)), silence_(std::move(silence)) {}

void Announcer::add(const std::string& sentence) {
  if (!pending_.empty()) pending_ += ' ';
  pending_ += upperFirst(sentence);
}

void Announcer::handOver() {
  if (pending_.empty()) return;
  std::string text;
  // Emptied before say_ runs, so events raised from within the callback start a new announcement.
  std::swap(text, pending_);
  winnerSaid_ = false;
  if (say_) say_(text);
}

void Announcer::started(bool classic, std::int32_t target) {
  pending_.clear();
  add(std::string("nová hra: ") + (classic ? "klasická, " : "automat, ") + czechPoints(target) +
      ".");
}

void Announcer::turnCompleted(const TurnReport& turn) {
  // Who threw is known to all; the points, then where the player stands.
  add(turn.voided ? std::string("přehozeno.") : czechPoints(turn.points) + ".");
  if (turn.classic) {
    // A total of zero or less outside the classic game adds no sentence here.
    add("celkem " + czechNumber(turn.total) + ".");
  } else if (turn.total > 0) {
    add((czechPluralAgreement(turn.total) ? "zbývají " : "zbývá ") + czechNumber(turn.total) + ".");
  }
}

void Announcer::placed(const std::string& signature, int place) {
  const std::string name = spelledSignature(signature);
  if (place == 1) {
    add("vyhrává " + name + ".");
    winnerSaid_ = true;
  } else {
    add(name + " na " + czechPlaceLocative(place) + " místě.");
  }
}

void Announcer::turnBegun(const std::string& signature) {
  add("hází " + spelledSignature(signature) + ".");
  handOver();
}

void Announcer::finished(const std::string& winner) {
  // The name is dropped if placed gave it in this same announcement, or if there is none.
  add(winnerSaid_ || winner.empty() ? std::string("konec hry.")
                                    : "konec hry, vítěz " + spelledSignature(winner) + ".");
  handOver();
}

void Announcer::reset() {
  pending_.clear();
  winnerSaid_ = false;
  if (silence_) silence_();
}

}  // namespace terkolo
