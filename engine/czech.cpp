// SPDX-License-Identifier: GPL-3.0-or-later
#include "czech.h"

#include <array>
#include <cstddef>

#include "utf8.h"

namespace terkolo {

namespace {

// Puts integers into Czech words and spells or recases UTF-8 text one character at a time.
// czechNumber splits a value into millions, thousands and a remainder, and the helpers build each
// group from these tables, joined by append. Points, places past the tables and digits in
// signatures all go back through czechNumber. Letters pass through changeCase before the lookup in
// kLetters, which holds lower case only.
constexpr std::array<const char*, 20> kUnits = {
    "nula",    "jeden",   "dva",      "tři",      "čtyři",    "pět",       "šest",
    "sedm",    "osm",     "devět",    "deset",    "jedenáct", "dvanáct",   "třináct",
    "čtrnáct", "patnáct", "šestnáct", "sedmnáct", "osmnáct",  "devatenáct"};
constexpr std::array<const char*, 10> kTens = {"",         "",         "dvacet",  "třicet",
                                               "čtyřicet", "padesát",  "šedesát", "sedmdesát",
                                               "osmdesát", "devadesát"};
constexpr std::array<const char*, 10> kHundreds = {"",          "sto",      "dvě stě",  "tři sta",
                                                   "čtyři sta", "pět set",  "šest set", "sedm set",
                                                   "osm set",   "devět set"};

void append(std::string& out, const std::string& word) {
  // Puts a single space between words but none in front of the first, so belowThousand(45), which
  // starts from the empty kHundreds[0], gives "čtyřicet pět" without a leading blank.
  if (word.empty()) return;
  if (!out.empty()) out += ' ';
  out += word;
}

// 1 … 99.
std::string belowHundred(int n) {
  // Values under 20 are whole words in kUnits, so the empty entries 0 and 1 of kTens are never
  // reached.
  if (n < 20) return kUnits[static_cast<std::size_t>(n)];
  std::string out = kTens[static_cast<std::size_t>(n / 10)];
  if (n % 10 != 0) append(out, kUnits[static_cast<std::size_t>(n % 10)]);
  return out;
}

// 1 … 999.
std::string belowThousand(int n) {
  std::string out = kHundreds[static_cast<std::size_t>(n / 100)];
  if (n % 100 != 0) append(out, belowHundred(n % 100));
  return out;
}

// A one that ends a longer number is said "jedna": "dvacet jedna", "sto jedna".
std::string endingInOne(std::string words) {
  constexpr std::string_view kOne = " jeden";
  // The leading space in the pattern leaves a lone "jeden" alone; in "dvacet jeden" the last two
  // letters "en" become "na".
  if (words.ends_with(kOne)) words.replace(words.size() - 2, 2, "na");
  return words;
}

// The thousands of a number: "tisíc", "dva tisíce", "pět tisíc".
std::string thousands(int n) {
  // A single thousand carries no numeral. Only exactly 2 to 4 take "tisíce": 22 gives "dvacet dva
  // tisíc".
  if (n == 1) return "tisíc";
  return endingInOne(belowThousand(n)) + (n >= 2 && n <= 4 ? " tisíce" : " tisíc");
}

// Czech letter names; lower-case letters as UTF-8.
struct LetterName {
  const char* letter;
  const char* name;
};
constexpr LetterName kLetters[] = {
    {"a", "á"},
    {"á", "dlouhé á"},
    {"b", "bé"},
    {"c", "cé"},
    {"č", "čé"},
    {"d", "dé"},
    {"ď", "ďé"},
    {"e", "é"},
    {"é", "dlouhé é"},
    {"ě", "ije"},
    {"f", "ef"},
    {"g", "gé"},
    {"h", "há"},
    {"i", "í"},
    {"í", "dlouhé í"},
    {"j", "jé"},
    {"k", "ká"},
    {"l", "el"},
    {"m", "em"},
    {"n", "en"},
    {"ň", "eň"},
    {"o", "ó"},
    {"ó", "dlouhé ó"},
    {"p", "pé"},
    {"q", "kvé"},
    {"r", "er"},
    {"ř", "eř"},
    {"s", "es"},
    {"š", "eš"},
    {"t", "té"},
    {"ť", "ťé"},
    {"u", "ú"},
    {"ú", "dlouhé ú"},
    {"ů", "ú s kroužkem"},
    {"v", "vé"},
    {"w", "dvojité vé"},
    {"x", "iks"},
    {"y", "ypsilon"},
    {"ý", "dlouhé ypsilon"},
    {"z", "zet"},
    {"ž", "žet"},
};

// Czech letters with a diacritic, upper and lower case.
constexpr std::array<std::array<std::string_view, 2>, 15> kCase = {{{"Á", "á"},
                                                                    {"Č", "č"},
                                                                    {"Ď", "ď"},
                                                                    {"É", "é"},
                                                                    {"Ě", "ě"},
                                                                    {"Í", "í"},
                                                                    {"Ň", "ň"},
                                                                    {"Ó", "ó"},
                                                                    {"Ř", "ř"},
                                                                    {"Š", "š"},
                                                                    {"Ť", "ť"},
                                                                    {"Ú", "ú"},
                                                                    {"Ů", "ů"},
                                                                    {"Ý", "ý"},
                                                                    {"Ž", "ž"}}};

// One character in the other case (to = 0 upper, 1 lower); others unchanged.
std::string changeCase(std::string_view c, int to) {
  // One byte means ASCII, where case is shifted by arithmetic; accented letters take more bytes in
  // UTF-8 and need the table.
  if (c.size() == 1) {
    const char ch = c[0];
    if (to == 1 && ch >= 'A' && ch <= 'Z') return std::string(1, static_cast<char>(ch - 'A' + 'a'));
    if (to == 0 && ch >= 'a' && ch <= 'z') return std::string(1, static_cast<char>(ch - 'a' + 'A'));
  }
  // Searches the column of the opposite case and returns its partner: "č" with to = 0 matches
  // column 1 and yields "Č". A letter already in the wanted case matches nothing and comes back
  // unchanged.
  for (const auto& pair : kCase)
    if (c == pair[static_cast<std::size_t>(1 - to)])
      return std::string(pair[static_cast<std::size_t>(to)]);
  return std::string(c);
}

// Falls back to a single byte when firstCodePoints yields nothing, so non-empty text always gives
// a non-empty piece and the loop in spelledSignature moves forward.
std::string_view firstCharacter(std::string_view text) {
  const std::string_view c = firstCodePoints(text, 1);
  return c.empty() ? text.substr(0, 1) : c;
}

}  // namespace

std::string czechNumber(std::int64_t n) {
  if (n < 0) return "minus " + czechNumber(-n);
  if (n == 0) return kUnits[0];
  std::string out;
  constexpr std::int64_t kMillion = 1'000'000;
  if (n >= kMillion) {
    // Far past any score; said digit group by digit group would mislead.
    const std::int64_t millions = n / kMillion;
    // The count of millions is itself put into words by recursion: 5000000 gives "pět milionů",
    // while one million is just "milion".
    out =
        millions == 1 ? "milion" : czechNumber(millions) + (millions < 5 ? " miliony" : " milionů");
    n %= kMillion;
  }
  // For 2345021 the remainder 345021 adds "tři sta čtyřicet pět tisíc", and the last 21 goes to
  // belowThousand.
  if (n >= 1000) {
    append(out, thousands(static_cast<int>(n / 1000)));
    n %= 1000;
  }
  if (n > 0) append(out, belowThousand(static_cast<int>(n)));
  // Works on the joined text, so 1001 becomes "tisíc jedna" although its last group alone is just
  // "jeden". The thousands group needs its own call because "tisíc" follows it.
  return endingInOne(out);
}

std::string czechPoints(std::int64_t n) {
  // Matches exactly 1; 21 and 101 fall through to "bodů".
  if (n == 1) return "jeden bod";
  return czechNumber(n) + (czechPluralAgreement(n) ? " body" : " bodů");
}

// Looks at the whole number, not its last digit, so 22 is not plural here. Announcer uses it to
// pick the verb, czechPoints to pick the noun.
bool czechPluralAgreement(std::int64_t n) { return n >= 2 && n <= 4; }

std::string czechPlaceLocative(int place) {
  // The empty entry at index 0 lets a place serve directly as the index.
  static constexpr std::array<const char*, 11> kOrdinals = {
      "",       "prvním", "druhém", "třetím",  "čtvrtém", "pátém",
      "šestém", "sedmém", "osmém",  "devátém", "desátém"};
  if (place >= 1 && place < static_cast<int>(kOrdinals.size()))
    return kOrdinals[static_cast<std::size_t>(place)];
  // Places outside 1 to 10 become the cardinal with a full stop, so 11 gives "jedenáct.".
  return czechNumber(place) + ".";
}

std::string spelledSignature(std::string_view signature) {
  std::string out;
  std::size_t i = 0;
  while (i < signature.size()) {
    const std::string_view c = firstCharacter(signature.substr(i));
    i += c.size();
    // Spaces add no word; append separates the names itself.
    if (c == " ") continue;
    std::string word;
    if (c.size() == 1 && c[0] >= '0' && c[0] <= '9') {
      word = czechNumber(c[0] - '0');
    } else {
      const std::string low = changeCase(c, 1);
      // Starts as the character itself, so one without an entry in kLetters, such as "-", is kept.
      // "Č7" comes out as "čé sedm".
      word = low;
      for (const LetterName& letter : kLetters)
        if (low == letter.letter) word = letter.name;
    }
    append(out, word);
  }
  return out;
}

std::string upperFirst(std::string_view text) {
  if (text.empty()) return {};
  const std::string_view first = firstCharacter(text);
  // Skips as many bytes as the first character took, so a two-byte "š" is replaced whole.
  return changeCase(first, 0) + std::string(text.substr(first.size()));
}

}  // namespace terkolo
