// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace terkolo::stress {

// Where the random play takes its decisions from.
class Choices {
 public:
  virtual ~Choices() = default;
  // A number in 0 … n-1; n >= 1.
  virtual std::uint32_t below(std::uint32_t n) = 0;
  // False once a finite source has nothing left to give.
  virtual bool more() const { return true; }

  bool chance(std::uint32_t percent) { return below(100) < percent; }
};

// Reproducible from the seed alone.
class SeededChoices : public Choices {
 public:
  explicit SeededChoices(std::uint64_t seed) : random_(seed) {}
  std::uint32_t below(std::uint32_t n) override {
    return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random_);
  }

 private:
  std::mt19937_64 random_;
};

// Decisions read from a byte string, as a fuzzer supplies it; zeros once it
// runs out.
class ByteChoices : public Choices {
 public:
  ByteChoices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint32_t below(std::uint32_t n) override {
    if (n <= 1) return 0;
    std::uint32_t value = 0;
    for (std::uint32_t range = 1; range < n && at_ < size_; range <<= 8)
      value = (value << 8) | data_[at_++];
    return value % n;
  }
  bool more() const override { return at_ < size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace terkolo::stress
