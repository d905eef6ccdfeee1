// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace terkolo {

// Text to a 32-bit integer: leading blanks skipped, an optional "+" or "-",
// then decimal digits or a hexadecimal number after "$", "x", "X" or "0x";
// nothing may follow. Empty or other text, or a value outside 32-bit signed
// range, gives nullopt.
std::optional<std::int32_t> textToInt(std::string_view text);

// Plain decimal, leading "-" when negative, no grouping.
std::string intToText(std::int32_t value);

}  // namespace terkolo
