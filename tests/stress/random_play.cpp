// SPDX-License-Identifier: GPL-3.0-or-later
#include "random_play.h"

#include <array>
#include <climits>
#include <exception>

#include "convert.h"

namespace terkolo::stress {

namespace {

// planAimedDart draws each Classic value from this up to 10, and the constructor hands the same
// number to the watch as the least a dart brings. Both uses must keep sharing it, or the bound on
// rounds no longer fits the darts thrown.
constexpr std::int32_t kAimedRing = 5;      // Classic: rings 5 … 10
constexpr std::int32_t kAimedPoints = 100;  // Automat: at least this, or the checkout
// How many passed events a failure report lists ahead of the one that broke a check.
constexpr std::size_t kRecentEvents = 12;

constexpr std::array<const char*, 30> kCzech = {"á", "č", "ď", "é", "ě", "í", "ň", "ó", "ř", "š",
                                                "ť", "ú", "ů", "ý", "ž", "Á", "Č", "Ď", "É", "Ě",
                                                "Í", "Ň", "Ó", "Ř", "Š", "Ť", "Ú", "Ů", "Ý", "Ž"};
// Texts that no mode accepts as a dart.
constexpr std::array<const char*, 12> kRejected = {"",  "-1", "7a", "ččč", "$FF", "101",
                                                   " ", "+",  "x",  "0x",  "1 2", "abc"};
constexpr std::array<int, 10> kOtherKeys = {0, 8, 27, 65, 112, 117, -1, 255, 1 << 30, INT_MIN};

const char* kindName(Event::Kind kind) {
  // Indexed by the enumerator's value, so the order here must follow Event::Kind, and a new kind
  // needs its name at the same place.
  constexpr std::array<const char*, 14> names = {
      "add",          "remove",      "draw",  "classic", "automat", "darts arrow", "target arrow",
      "target click", "target text", "start", "reset",   "throw",   "key",         "advance"};
  return names[static_cast<std::size_t>(kind)];
}

// Bytes outside printable ASCII as \xNN, so any text can be read back.
std::string quoted(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  for (const char c : text) {
    // Plain char may be signed; without the cast a byte above 0x7f could give a negative index
    // into kHex. Byte 0xC4 comes out as \xc4.
    const auto u = static_cast<unsigned char>(c);
    // The backslash and the quote are escaped as well, so a quote inside the text cannot pass for
    // the closing one.
    if (u >= 0x20 && u < 0x7f && c != '\\' && c != '\'') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out + "'";
}

// Leaves fieldText empty; apply() fills it in for the kinds that read a field.
Event make(Event::Kind kind, std::string text = {}, int key = 0, int direction = 0) {
  return Event{kind, std::move(text), key, direction, {}};
}

}  // namespace

std::string Event::describe() const {
  std::string out = kindName(kind);
  if (kind == Kind::Add || kind == Kind::Remove || kind == Kind::TargetText || kind == Kind::Throw)
    out += " " + quoted(text);
  if (kind == Kind::Throw || kind == Kind::Key) out += " key " + std::to_string(key);
  if (direction != 0) out += direction > 0 ? " up" : " down";
  return out;
}

// game_ is built on display_ and watch_ on both, so the header must go on declaring them in that
// order. The seed source keeps `this`, so the object must stay where it was built.
RandomPlay::RandomPlay(Choices& choices, Mode mode)
    : choices_(choices), mode_(mode), game_(display_), watch_(game_, display_) {
  // The order draw takes its seed from the same choices, so a run repeats exactly.
  game_.setSeedSource([this] {
    return (std::uint64_t{choices_.below(UINT32_MAX)} << 32) | choices_.below(UINT32_MAX);
  });
  // The watch applies this to games started from now on, so it is set before any event can start
  // one. In Anything mode no bound is set.
  if (mode_ == Mode::AimAtGoal) watch_.expectAimedPlay(kAimedRing, kAimedPoints);
  game_.FormCreate();
}

std::string RandomPlay::run(long events) {
  for (long i = 0; i < events && choices_.more(); ++i) {
    Event event = next();
    // events_ is raised inside step(), so the first event is reported as number 1. Play ends at
    // the first problem.
    if (std::string problem = step(event); !problem.empty()) {
      std::string report = "event " + std::to_string(events_) + ", " + event.describe() + ": " +
                           problem + "\nevents before it, oldest first:";
      for (const std::string& e : recent_) report += "\n  " + e;
      return report;
    }
    // Recorded only once its checks have passed, so a failing event heads the report and is not
    // repeated in the list below it.
    recent_.push_back(event.describe());
    if (recent_.size() > kRecentEvents) recent_.pop_front();
  }
  return {};
}

// An exception from the game or from a check becomes a problem text like any other, so run() still
// reports the event and its history. An empty result means that all held.
std::string RandomPlay::step(Event& event) {
  ++events_;
  try {
    apply(event);
    return watch_.after(event);
  } catch (const std::exception& e) {
    return std::string("threw ") + e.what();
  } catch (...) {
    return "threw";
  }
}

// Carries the event out on the display and the game. In every branch watch_.before() must run
// ahead of the game's handler, because after() compares with the state it recorded.
void RandomPlay::apply(Event& event) {
  using Kind = Event::Kind;
  switch (event.kind) {
    case Kind::Add:
    case Kind::Remove:
      display_.type(Item::Edit3, event.text);
      // Read back after typing, so the watch judges by what the field really holds. Typing also
      // comes before the snapshot, so it does not count as something the event changed.
      event.fieldText = display_.text(Item::Edit3);
      watch_.before(event);
      event.kind == Kind::Add ? game_.Button1Click() : game_.Button2Click();
      return;
    // A throw is text typed into the field and then a key. A bare Key event skips the typing and
    // works on whatever the field already holds.
    case Kind::Throw:
      display_.type(Item::Hod, event.text);
      [[fallthrough]];
    case Kind::Key:
      event.fieldText = display_.text(Item::Hod);
      watch_.before(event);
      game_.HodKeyDown(event.key);
      return;
    default:
      break;
  }
  // Add, Remove, Throw and Key have returned by now, so before() runs once for each event.
  watch_.before(event);
  switch (event.kind) {
    case Kind::Draw:
      game_.Button5Click();
      break;
    case Kind::Classic:
      if (display_.check(Item::RadioButton1)) game_.RadioButton1Click();
      break;
    case Kind::Automat:
      if (display_.check(Item::RadioButton2)) game_.RadioButton2Click();
      break;
    case Kind::DartsArrow:
      display_.stepDarts(event.direction);
      break;
    case Kind::TargetArrow:
      // The game is asked first and can refuse the step; then the arrow moves nothing.
      if (game_.UpDown2Changing()) display_.stepTarget(event.direction);
      break;
    case Kind::TargetClick:
    case Kind::TargetText:
      // Only a shown field can be clicked; the event itself may still arrive.
      if (display_.visible(Item::GroupBox1)) display_.setFocus(Item::Edit2);
      game_.Edit2Change();
      if (event.kind == Kind::TargetText) display_.type(Item::Edit2, event.text);
      break;
    case Kind::Start:
      game_.Button3Click();
      break;
    case Kind::Reset:
      game_.Button4Click();
      break;
    case Kind::Advance:
      game_.DalsiHrac();
      break;
    default:
      break;
  }
}

// ---- What to do next

Event RandomPlay::next() {
  // A plan is played to its end before anything new is drawn, so no random reset or noise falls
  // between its events. Anything mode queues no plans.
  if (!planned_.empty()) {
    Event event = planned_.front();
    planned_.pop_front();
    return event;
  }
  if (mode_ == Mode::Anything) return anything();
  switch (game_.phase()) {
    case Phase::Setup:
      planSetup();
      // Goes one level deep: planSetup() always queues at least the mode and Start, so the next
      // call finds an event waiting. planAimedDart() likewise always queues a throw.
      return next();
    case Phase::Over:
      return make(Event::Kind::Reset);
    case Phase::Playing:
      break;
  }
  // Out of 1000 draws about 3 reset the game, 57 make noise and 940 aim a dart, which takes one or
  // two events.
  const std::uint32_t r = choices_.below(1000);
  if (r < 3) return make(Event::Kind::Reset);
  if (r < 60) return noise();
  planAimedDart();
  return next();
}

Event RandomPlay::anything() {
  const Phase phase = game_.phase();
  const std::uint32_t r = choices_.below(100);
  // The same r is used again below when this does not apply. A finished game is thus reset for r
  // of 0 to 39 and again for 85 to 89, 45 in 100 altogether.
  if (phase == Phase::Over && r < 40) return make(Event::Kind::Reset);
  if (phase == Phase::Playing) {
    if (r < 70) return make(Event::Kind::Throw, throwText(), throwKey());
    if (r < 85) return make(Event::Kind::Key, {}, anyKey());
    if (r < 86) return make(Event::Kind::Reset);
    if (r < 87) return make(Event::Kind::Advance);
    if (r < 88) return make(Event::Kind::Start);
    return setupEvent();
  }
  if (r < 70) return setupEvent();
  if (r < 85) return make(Event::Kind::Start);
  if (r < 90) return make(Event::Kind::Reset);
  if (r < 94) return make(Event::Kind::Throw, throwText(), throwKey());
  if (r < 98) return make(Event::Kind::Key, {}, anyKey());
  return make(Event::Kind::Advance);
}

Event RandomPlay::setupEvent() {
  using Kind = Event::Kind;
  const int direction = choices_.chance(50) ? 1 : -1;
  // Three cases add a player and one removes one, so the roster tends to fill up.
  switch (choices_.below(12)) {
    case 0:
    case 1:
    case 2:
      return make(Kind::Add, signature());
    case 3:
      return make(Kind::Remove, choices_.chance(60) ? existingSignature() : signature());
    case 4:
      return make(Kind::Draw);
    case 5:
      return make(Kind::Classic);
    case 6:
      return make(Kind::Automat);
    case 7:
    case 8:
      return make(Kind::DartsArrow, {}, 0, direction);
    case 9:
      return make(Kind::TargetArrow, {}, 0, direction);
    case 10:
      return make(Kind::TargetClick);
    default:
      return make(Kind::TargetText, targetText());
  }
}

// A roster of 1 to 6 players (one is refused at the start), any settings, start.
void RandomPlay::planSetup() {
  using Kind = Event::Kind;
  const int wanted = 1 + static_cast<int>(choices_.below(6));
  // Column 0 belongs to no player: five columns mean four players.
  const int players = display_.columnCount() - 1;
  for (int i = players; i > wanted; --i)
    planned_.push_back(make(Kind::Remove, existingSignature()));
  for (int i = players; i < wanted; ++i) planned_.push_back(make(Kind::Add, signature()));
  if (choices_.chance(30)) planned_.push_back(make(Kind::Draw));
  planned_.push_back(make(choices_.chance(50) ? Kind::Classic : Kind::Automat));
  for (std::uint32_t i = choices_.below(4); i > 0; --i)
    planned_.push_back(make(Kind::DartsArrow, {}, 0, choices_.chance(50) ? 1 : -1));
  if (choices_.chance(50)) {
    planned_.push_back(make(Kind::TargetText, targetText()));
  } else {
    for (std::uint32_t i = choices_.below(6); i > 0; --i)
      planned_.push_back(make(Kind::TargetArrow, {}, 0, choices_.chance(50) ? 1 : -1));
  }
  // Start goes last, since the settings belong to the setup phase. If it is refused, the phase
  // stays Setup and next() plans another one.
  planned_.push_back(make(Kind::Start));
}

// The multiplier key, then a value that heads for the goal.
void RandomPlay::planAimedDart() {
  std::int32_t factor = 1, value = 0;
  if (display_.checked(Item::RadioButton1)) {
    value = kAimedRing + static_cast<std::int32_t>(choices_.below(11 - kAimedRing));
  } else {
    // The score does not yet include the darts of this turn, so their sum is taken off to get what
    // is really left.
    const std::int32_t left = game_.Scores[game_.CurrentPlayer] - game_.TurnSum;
    factor = 1 + static_cast<std::int32_t>(choices_.below(3));
    if (left <= 100) {
      // Within reach of one dart, so it must hit the rest exactly. With 60 left and factor 3 the
      // value is 20; with 50 left, 3 does not divide it, so the factor falls back to 1 and the
      // value is 50.
      if (left % factor != 0) factor = 1;
      value = left / factor;
    } else {
      // The smallest value that still brings kAimedPoints, rounded up: factor 3 gives 34, which is
      // 102 points. The upper end keeps the dart from overshooting: with 170 left it is 56, or 168
      // points. With 101 left, factor 3 allows only 33, below 34, so a single 100 is thrown
      // instead.
      const std::int32_t low = factor == 1 ? 100 : (kAimedPoints + factor - 1) / factor;
      const std::int32_t high = std::min(100, left / factor);
      value = high < low ? 100 : low + static_cast<std::int32_t>(choices_.below(high - low + 1));
      if (high < low) factor = 1;
    }
  }
  const int key = factor == 1 ? keys::F4 : factor == 2 ? keys::F2 : keys::F3;
  // A multiplier left over from a stray key must not turn the dart into an overshoot.
  if (factor != game_.Multiplier || choices_.chance(30))
    planned_.push_back(make(Event::Kind::Key, {}, key));
  // The same value written the ways the field reads it, within its 3 characters.
  std::string text = intToText(value);
  // Forms 3 to 5 leave the plain decimal. A blank or plus is put only before values under 100, as
  // 100 already fills the field. In hexadecimal 100 becomes $64 and 10 becomes $A.
  const std::uint32_t form = choices_.below(6);
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (form == 0 && value < 100) text = " " + text;
  if (form == 1 && value < 100) text = "+" + text;
  if (form == 2 && value < 256)
    text =
        std::string("$") + (value >= 16 ? std::string(1, kHex[value >> 4]) : "") + kHex[value & 15];
  planned_.push_back(
      make(Event::Kind::Throw, text, choices_.chance(70) ? keys::Enter : keys::Space));
}

// Keys and texts that count no dart.
Event RandomPlay::noise() {
  switch (choices_.below(4)) {
    case 0:
      return make(Event::Kind::Throw, kRejected[choices_.below(kRejected.size())], throwKey());
    case 1:
      return make(Event::Kind::Key, {}, kOtherKeys[choices_.below(kOtherKeys.size())]);
    case 2:
      return make(Event::Kind::Key, {}, keys::F5);
    default:
      // Picks F2, F3 or F4, which relies on their codes being consecutive. The multiplier set here
      // may outlast the event, which is why planAimedDart() compares its factor with the game's.
      return make(Event::Kind::Key, {}, keys::F2 + static_cast<int>(choices_.below(3)));
  }
}

// ---- Texts and keys

std::string RandomPlay::anyChar() {
  switch (choices_.below(10)) {
    case 0:
    case 1:
    case 2:
      return std::string(1, static_cast<char>(0x20 + choices_.below(0x5f)));
    case 3:
    case 4:
      return kCzech[choices_.below(kCzech.size())];
    case 5:
      // May be a zero byte or half of a UTF-8 letter, so callers must treat the result as bytes
      // and not as whole characters.
      return std::string(1, static_cast<char>(choices_.below(256)));  // any byte at all
    case 6:
    case 7:
      return std::string(1, static_cast<char>('0' + choices_.below(10)));
    default:
      return std::string(1, static_cast<char>('A' + choices_.below(3)));  // duplicates
  }
}

std::string RandomPlay::signature() {
  std::string text;
  // Zero to two characters, so the empty signature is tried too.
  for (std::uint32_t n = choices_.below(3); n > 0; --n) text += anyChar();
  return text;
}

std::string RandomPlay::existingSignature() {
  const int players = display_.columnCount() - 1;
  // Player captions start at column 1. An empty roster has nothing to pick from, so a random
  // signature stands in.
  return players > 0 ? display_.columnCaption(1 + static_cast<int>(choices_.below(players)))
                     : signature();
}

std::string RandomPlay::throwText() {
  const bool classic = display_.checked(Item::RadioButton1);
  const std::uint32_t r = choices_.below(10);
  // Runs to 12 in Classic and 103 in Automat, a little past the 10 and 100 where aimed darts stop.
  if (r < 5) return intToText(static_cast<std::int32_t>(choices_.below(classic ? 13 : 104)));
  if (r < 6) return kRejected[choices_.below(kRejected.size())];
  std::string text;
  // Signs, blanks and pieces of hexadecimal numbers, to mix texts that are nearly numbers. The `-
  // 1` below keeps the closing zero byte out of the draw.
  static constexpr char kSpecial[] = " +-$xX0aAfF";
  for (std::uint32_t n = choices_.below(4); n > 0; --n) {
    if (choices_.chance(40))
      text += kSpecial[choices_.below(sizeof kSpecial - 1)];
    else
      text += anyChar();
  }
  return text;
}

std::string RandomPlay::targetText() {
  switch (choices_.below(4)) {
    case 0:
      return intToText(10 * static_cast<std::int32_t>(1 + choices_.below(5)));  // short games
    case 1:
      // From -100 to 1099. The cast comes before the subtraction, which in unsigned arithmetic
      // would wrap instead of going below zero.
      return intToText(static_cast<std::int32_t>(choices_.below(1200)) - 100);
    default: {
      std::string text;
      for (std::uint32_t n = choices_.below(5); n > 0; --n) text += anyChar();
      return text;
    }
  }
}

int RandomPlay::throwKey() {
  const std::uint32_t r = choices_.below(100);
  if (r < 50) return keys::Enter;
  if (r < 70) return keys::Space;
  // F2 to F5: the text is typed, but the key that follows is not one of the two that confirm a
  // dart.
  if (r < 90) return keys::F2 + static_cast<int>(choices_.below(4));
  return kOtherKeys[choices_.below(kOtherKeys.size())];
}

int RandomPlay::anyKey() {
  if (choices_.chance(30)) return kOtherKeys[choices_.below(kOtherKeys.size())];
  constexpr std::array<int, 6> handled = {keys::Enter, keys::Space, keys::F2,
                                          keys::F3,    keys::F4,    keys::F5};
  return handled[choices_.below(handled.size())];
}

}  // namespace terkolo::stress
