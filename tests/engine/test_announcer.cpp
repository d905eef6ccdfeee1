// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "announcer.h"
#include "czech.h"
#include "scorer.h"

namespace terkolo {
namespace {

using testing::Scorer;

// Where Czech changes its words: teens, tens, a trailing one, the hundreds'
// own forms, thousands.
TEST(CzechNumber, SaysNumbersAsCzechSpeakersDo) {
  // A one standing alone is "jeden", but a one closing a longer number is "jedna", as in 21, 101
  // and 1001. The word for thousand turns to "tisíce" for 2000 and 3000 and goes back to "tisíc"
  // for 5000 and 21000.
  const struct {
    std::int64_t n;
    const char* words;
  } cases[] = {
      {0, "nula"},
      {1, "jeden"},
      {2, "dva"},
      {4, "čtyři"},
      {11, "jedenáct"},
      {14, "čtrnáct"},
      {19, "devatenáct"},
      {20, "dvacet"},
      {21, "dvacet jedna"},
      {26, "dvacet šest"},
      {99, "devadesát devět"},
      {100, "sto"},
      {101, "sto jedna"},
      {140, "sto čtyřicet"},
      {200, "dvě stě"},
      {300, "tři sta"},
      {412, "čtyři sta dvanáct"},
      {500, "pět set"},
      {990, "devět set devadesát"},
      {1000, "tisíc"},
      {1001, "tisíc jedna"},
      {2000, "dva tisíce"},
      {3000, "tři tisíce"},
      {5000, "pět tisíc"},
      {21000, "dvacet jedna tisíc"},
      {1'000'000, "milion"},
      {-5, "minus pět"},
  };
  // The streamed number names the failing row, since EXPECT_EQ lets the loop go on to the rest of
  // the table.
  for (const auto& c : cases) EXPECT_EQ(czechNumber(c.n), c.words) << c.n;
}

TEST(CzechNumber, PointsAgreeWithTheNumber) {
  const struct {
    std::int64_t n;
    const char* words;
    // True here for 2, 3 and 4 alone: 22 ends in two, yet it takes "bodů" and the singular verb.
    bool plural;  // "zbývají"
  } cases[] = {
      {0, "nula bodů", false},     {1, "jeden bod", false},          {2, "dva body", true},
      {3, "tři body", true},       {4, "čtyři body", true},          {5, "pět bodů", false},
      {12, "dvanáct bodů", false}, {21, "dvacet jedna bodů", false}, {22, "dvacet dva bodů", false},
      {100, "sto bodů", false},    {101, "sto jedna bodů", false},   {200, "dvě stě bodů", false},
  };
  // Noun and verb are tested on the same row because a spoken sentence joins them: 4 needs "body"
  // with the plural, 5 needs "bodů" with the singular.
  for (const auto& c : cases) {
    EXPECT_EQ(czechPoints(c.n), c.words) << c.n;
    EXPECT_EQ(czechPluralAgreement(c.n), c.plural) << c.n;
  }
}

TEST(CzechNumber, SpellsSignaturesAndPlaces) {
  // Small and capital letters are spelled alike, a digit becomes its number word, a character
  // without a name ("?") is passed on as it is, and an empty signature gives empty text.
  const struct {
    const char* signature;
    const char* spoken;
  } cases[] = {
      {"PN", "pé en"},         {"pn", "pé en"},   {"K", "ká"},       {"ŘŽ", "eř žet"},
      {"Čw", "čé dvojité vé"}, {"J7", "jé sedm"}, {"A1", "á jeden"}, {"x?", "iks ?"},
      {"Ů", "ú s kroužkem"},   {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(spelledSignature(c.signature), c.spoken) << c.signature;
  EXPECT_EQ(czechPlaceLocative(1), "prvním");
  EXPECT_EQ(czechPlaceLocative(4), "čtvrtém");
  EXPECT_EQ(czechPlaceLocative(6), "šestém");
  // These first letters take two bytes each in UTF-8, so raising a single byte with an ASCII rule
  // would leave them small.
  EXPECT_EQ(upperFirst("čtyři"), "Čtyři");
  EXPECT_EQ(upperFirst("šest"), "Šest");
  EXPECT_EQ(upperFirst("á"), "Á");
}

// A whole game, played as the scorer plays it, and everything the caller
// would say, one announcement a line.
struct CallCase {
  const char* name;
  const char* setup;
  const char* turns;
  // Compared as a whole, so an extra, missing or reordered announcement fails the case.
  std::vector<std::string> said;
  // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }
};

class Calls : public ::testing::TestWithParam<CallCase> {};

// What the caller was handed, and how often it was asked for silence.
struct Listener {
  std::vector<std::string> said;
  int silenced = 0;
  // Both callbacks hold the address of this object, so a Listener must stay where it was built; a
  // copy would still write into the original.
  Announcer announcer{[this](const std::string& text) { said.push_back(text); },
                      [this] { ++silenced; }};
};

TEST_P(Calls, AnnounceEachTurnPlacesAndTheEnd) {
  const CallCase& c = GetParam();
  PlainDisplay display;
  Scorer scorer(display);
  Listener listener;
  // Attached before the start, because the first expected line is the opening announcement.
  scorer.game.setEvents(&listener.announcer);
  scorer.setUp(c.setup);
  scorer.start();
  scorer.play(c.turns);
  EXPECT_EQ(listener.said, c.said);
  EXPECT_EQ(listener.silenced, 0);
}

// AutomatCheckout counts down from 50: 46 leaves four (plural "Zbývají"), 3 leaves 47 (singular),
// and the last 4 reaches zero. In AutomatVoidedTurn, 10 and a doubled 10 make 30, more than the 20
// left, so the turn is void and 20 remains. In ClassicPlacesThenEnd, A has the target after one
// throw, but the win is called once C has closed the round; A is then skipped, and C's second
// place leaves one player and ends the game.
INSTANTIATE_TEST_SUITE_P(
    Games, Calls,
    ::testing::Values(
        CallCase{"AutomatCheckout",
                 "automat 50 1 PN KL",
                 "46 | 3 | 4",
                 {"Nová hra: automat, padesát bodů. Hází pé en.",
                  "Čtyřicet šest bodů. Zbývají čtyři. Hází ká el.",
                  "Tři body. Zbývá čtyřicet sedm. Hází pé en.",
                  "Čtyři body. Vyhrává pé en. Konec hry."}},
        CallCase{"AutomatVoidedTurn",
                 "automat 20 2 A B",
                 "10 F2 10 | 1 1 | 10 10",
                 {"Nová hra: automat, dvacet bodů. Hází á.", "Přehozeno. Zbývá dvacet. Hází bé.",
                  "Dva body. Zbývá osmnáct. Hází á.", "Dvacet bodů. Vyhrává á. Konec hry."}},
        CallCase{
            "ClassicPlacesThenEnd",
            "classic 10 1 A B C",
            "10 | 1 | 0 | 0 | 10",
            {"Nová hra: klasická, deset bodů. Hází á.", "Deset bodů. Celkem deset. Hází bé.",
             "Jeden bod. Celkem jeden. Hází cé.", "Nula bodů. Celkem nula. Vyhrává á. Hází bé.",
             "Nula bodů. Celkem jeden. Hází cé.",
             "Deset bodů. Celkem deset. Cé na druhém místě. Konec hry, vítěz á."}}),
    [](const ::testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

TEST(Calls, ResetAsksForSilenceAndDropsWhatWasBeingMade) {
  PlainDisplay display;
  Scorer scorer(display);
  Listener listener;
  scorer.game.setEvents(&listener.announcer);
  scorer.setUp("automat 100 3 A B");
  scorer.start();
  // Two of the three darts, so the reset falls inside an unfinished turn.
  scorer.play("20 20");
  scorer.reset();
  EXPECT_EQ(listener.silenced, 1);
  scorer.setUp("classic 100 1 A B");
  scorer.start();
  // Two openings and nothing about the abandoned 40 points. The assertion also guards back()
  // below, which needs a vector that is not empty.
  ASSERT_EQ(listener.said.size(), 2u);
  EXPECT_EQ(listener.said.back(), "Nová hra: klasická, sto bodů. Hází á.");
}

// A caller switched on in the middle of a game knows its mode from the turn.
TEST(Calls, JoinedInTheMiddleOfAnAutomatGame) {
  PlainDisplay display;
  Scorer scorer(display);
  Listener listener;
  scorer.setUp("automat 200 1 A B");
  scorer.start();
  scorer.play("20 |");
  // A's turn is already over here, so the exact comparison below also shows that past turns are
  // not announced afterwards. B's 30 from 200 leaves the 170.
  scorer.game.setEvents(&listener.announcer);
  scorer.play("30");
  EXPECT_EQ(listener.said, std::vector<std::string>{"Třicet bodů. Zbývá sto sedmdesát. Hází á."});
}

// Without a listener the game plays exactly as with one.
TEST(Calls, ListeningChangesNothingOfTheGame) {
  PlainDisplay quiet, heard;
  Scorer a(quiet), b(heard);
  // The callbacks discard their input, but the announcer is still told of the game's events, so
  // any change it made to the game would show up below.
  Announcer announcer([](const std::string&) {}, [] {});
  b.game.setEvents(&announcer);
  for (Scorer* s : {&a, &b}) {
    s->setUp("automat 60 2 A B C");
    s->start();
    // A overshoots with 20 and a tripled 20, B comes down to 5, and C goes out with 60. The
    // remaining throws arrive after the end and must leave both games alike too.
    s->play("20 F3 20 | 50 5 | 30 30 | 9 1 | 5 F2 5");
  }
  EXPECT_EQ(a.rows(), b.rows());
  EXPECT_EQ(a.totals(), b.totals());
  EXPECT_EQ(a.places(), b.places());
  EXPECT_EQ(a.game.Winner, b.game.Winner);
}

}  // namespace
}  // namespace terkolo
