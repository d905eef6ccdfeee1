// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace terkolo {

// Characters of UTF-8 text are code points: a byte that is not a continuation
// byte (10xxxxxx) starts one. Malformed text is measured the same way, so
// cutting never splits a well-formed character and never reads past the end.
std::size_t codePointCount(std::string_view text);
std::string_view firstCodePoints(std::string_view text, std::size_t count);

}  // namespace terkolo
