// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace terkolo {

// Numbers and names as a Czech speaker says them, for the caller: words, so
// that no speech engine's own reading of digits decides the grammar.

// A cardinal in words agreeing with a masculine noun ("jeden", "dva",
// "dvacet jedna", "dvě stě", "tisíc"); negative numbers with "minus".
std::string czechNumber(std::int64_t n);

// n with the noun "bod" in the form Czech grammar gives it:
// "jeden bod", "dva body", "pět bodů", "dvacet jedna bodů", "nula bodů".
std::string czechPoints(std::int64_t n);

// True where a verb agrees with n in the plural: "zbývají dva", "zbývá pět".
bool czechPluralAgreement(std::int64_t n);

// The place as an ordinal in the locative: "prvním" … for "na prvním místě".
std::string czechPlaceLocative(int place);

// A signature spelled letter by letter as the names of its letters are said
// ("PN" → "pé en", "7" → "sedm"); any other character is kept as it is.
std::string spelledSignature(std::string_view signature);

// The text with its first letter in upper case, Czech letters included.
std::string upperFirst(std::string_view text);

}  // namespace terkolo
