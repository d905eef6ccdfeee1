// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert.h"

namespace terkolo {

namespace {

// Converts between text and 32-bit integers; textToInt reads sign, base prefix and digits in one
// pass and gives up at the first character for which digitValue returns -1.
int digitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  return v < base ? v : -1;
}

}  // namespace

std::optional<std::int32_t> textToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (text.substr(i, 2) == "0x") {
    base = 16;
    i += 2;
  }
  // Catches empty text, blanks alone, a lone sign and a bare prefix such as "$".
  if (i == text.size()) return std::nullopt;
  // Accumulate the magnitude in 64 bits and stop as soon as it leaves 32-bit range.
  constexpr std::int64_t limit = std::int64_t{INT32_MAX} + 1;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int d = digitValue(text[i], base);
    if (d < 0) return std::nullopt;
    magnitude = magnitude * base + d;
    // The limit is 2147483648, one above INT32_MAX, so "-2147483648" gets through; the later check
    // rejects that magnitude without a minus.
    if (magnitude > limit) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string intToText(std::int32_t value) { return std::to_string(value); }

}  // namespace terkolo
