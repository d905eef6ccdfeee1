// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace terkolo {

// An up-down spinner bound to an edit field: a 16-bit position kept within
// [minimum, maximum]; the arrows move it by step.
class SpinnerModel {
 public:
  SpinnerModel(std::int16_t minimum, std::int16_t maximum, std::int16_t step,
               std::int16_t position);

  std::int16_t minimum() const { return minimum_; }
  std::int16_t maximum() const { return maximum_; }
  std::int16_t step() const { return step_; }
  std::int16_t position() const { return position_; }

  void setPosition(std::int32_t position);  // clamped into range
  void stepUp() { setPosition(std::int32_t{position_} + step_); }
  void stepDown() { setPosition(std::int32_t{position_} - step_); }

  // Text typed into the bound field. A whole number in range is taken as it
  // is (it need not be a multiple of step); a number outside the range is
  // clamped to the nearer end; any other text leaves the position unchanged.
  void takeText(std::string_view text);
  // What the bound field shows for the current position.
  std::string text() const;

 private:
  std::int16_t minimum_, maximum_, step_, position_;
};

}  // namespace terkolo
