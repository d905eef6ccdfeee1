// SPDX-License-Identifier: GPL-3.0-or-later
#include "spinner_model.h"

#include <algorithm>

#include "convert.h"

namespace terkolo {

SpinnerModel::SpinnerModel(std::int16_t minimum, std::int16_t maximum, std::int16_t step,
                           std::int16_t position)
    : minimum_(minimum), maximum_(maximum), step_(step), position_(minimum) {
  setPosition(position);
}

void SpinnerModel::setPosition(std::int32_t position) {
  position_ = static_cast<std::int16_t>(std::clamp<std::int32_t>(position, minimum_, maximum_));
}

void SpinnerModel::takeText(std::string_view text) {
  if (const auto value = textToInt(text)) setPosition(*value);
}

std::string SpinnerModel::text() const { return intToText(position_); }

}  // namespace terkolo
