// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>

#include "convert.h"
#include "spinner_model.h"

namespace terkolo {
namespace {

// An expected nullopt means the text must be refused, which keeps a refusal apart from a valid 0.
struct ConvertCase {
  const char* text;
  std::optional<std::int32_t> expected;
  // The quotes make leading and trailing blanks visible in the test output.
  friend void PrintTo(const ConvertCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class TextToInt : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(TextToInt, FollowsTheConversionRule) {
  const auto& c = GetParam();
  EXPECT_EQ(textToInt(c.text), c.expected) << '"' << c.text << '"';
}

// Blanks are accepted in front but not behind, and a tab is not a blank. "$", "x", "X" and "0x"
// introduce hexadecimal digits, while "0X" is refused. A sign may precede either form, so "-$A" is
// -10. Values outside 32 bits are refused, not wrapped: "$80000000" does not become a negative
// number.
INSTANTIATE_TEST_SUITE_P(
    Table, TextToInt,
    ::testing::Values(ConvertCase{"7", 7}, ConvertCase{" 7", 7}, ConvertCase{"   10", 10},
                      ConvertCase{"+5", 5}, ConvertCase{"-3", -3}, ConvertCase{"007", 7},
                      ConvertCase{"$A", 10}, ConvertCase{"$a", 10}, ConvertCase{"xF", 15},
                      ConvertCase{"XfF", 255}, ConvertCase{"0x1f", 31}, ConvertCase{"-$A", -10},
                      ConvertCase{"2147483647", 2147483647}, ConvertCase{"-2147483648", INT32_MIN},
                      ConvertCase{"$7FFFFFFF", INT32_MAX},
                      // rejected
                      ConvertCase{"", std::nullopt}, ConvertCase{" ", std::nullopt},
                      ConvertCase{"7a", std::nullopt}, ConvertCase{"7 ", std::nullopt},
                      ConvertCase{"+", std::nullopt}, ConvertCase{"-", std::nullopt},
                      ConvertCase{"$", std::nullopt}, ConvertCase{"0x", std::nullopt},
                      ConvertCase{"$G", std::nullopt}, ConvertCase{"0X1", std::nullopt},
                      ConvertCase{"\t7", std::nullopt}, ConvertCase{"1.5", std::nullopt},
                      ConvertCase{"+-1", std::nullopt}, ConvertCase{"2147483648", std::nullopt},
                      ConvertCase{"-2147483649", std::nullopt},
                      ConvertCase{"$80000000", std::nullopt},
                      ConvertCase{"99999999999999999999999", std::nullopt},
                      ConvertCase{"\xC4\x8D", std::nullopt}));

TEST(IntToText, PlainDecimal) {
  EXPECT_EQ(intToText(0), "0");
  EXPECT_EQ(intToText(1234567), "1234567");
  EXPECT_EQ(intToText(-17), "-17");
}

TEST(SpinnerModel, KeepsWithinRangeAndStepsByStep) {
  // Range 10 to 990, step 10, starting at 100.
  SpinnerModel target(10, 990, 10, 100);
  target.stepUp();
  EXPECT_EQ(target.position(), 110);
  // A step that would leave the range stops at its edge: 985 goes to 990, not 995, and 15 goes
  // down to 10, not 5.
  target.setPosition(985);
  target.stepUp();
  EXPECT_EQ(target.position(), 990);
  target.setPosition(15);
  target.stepDown();
  EXPECT_EQ(target.position(), 10);
  // Too large for sixteen bits: narrowed before the limit is applied, it would wrap to -31072 and
  // end at 10.
  target.setPosition(100000);
  EXPECT_EQ(target.position(), 990);
}

TEST(SpinnerModel, TakesTypedText) {
  struct Case {
    const char* typed;
    std::int16_t expected;
  };
  // A number need not be a multiple of the step, so 301 stays. A readable number out of range
  // moves to the nearest limit; text that can't be converted keeps the old 250.
  for (const Case c : {Case{"301", 301}, Case{"10", 10}, Case{"990", 990}, Case{"5", 10},
                       Case{"-40", 10}, Case{"1000", 990}, Case{"99999999999", 250}, Case{"", 250},
                       Case{"abc", 250}, Case{"30x", 250}}) {
    SpinnerModel target(10, 990, 10, 250);
    target.takeText(c.typed);
    EXPECT_EQ(target.position(), c.expected) << c.typed;
    // The shown text follows the position, so a typed "5" reads "10" afterwards.
    EXPECT_EQ(target.text(), intToText(c.expected));
  }
}

}  // namespace
}  // namespace terkolo
