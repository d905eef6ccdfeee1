// SPDX-License-Identifier: GPL-3.0-or-later
#include "utf8.h"

namespace terkolo {

namespace {

bool startsCodePoint(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

std::size_t codePointCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += startsCodePoint(c) ? 1 : 0;
  return count;
}

std::string_view firstCodePoints(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (startsCodePoint(text[i]) && seen++ == count) return text.substr(0, i);
  }
  return text;
}

}  // namespace terkolo
