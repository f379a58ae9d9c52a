/*
 * Tests LeadingNumber, which reads the longest decimal number at the start of a text and gives 0
 * when there is none.
 */
#include "leading_number.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(LeadingNumber, ReadsTheLongestLeadingDecimalNumber) {
  struct Case {
    const char* text;
    double value;
  };
  // Spaces inside a number are skipped, d or D works as an exponent mark, an unfinished exponent
  // is dropped, and a comma or second point ends the number. Full-width digits are not read.
  const Case cases[] = {
      {"0.5", 0.5},     {"5e-1", 0.5},    {"5E-1", 0.5},  {"5d-1", 0.5}, {"5D+1", 50},
      {"2 0", 20},      {" 1 . 5 ", 1.5}, {"- 3", -3},    {"+7", 7},     {".25", 0.25},
      {"7.", 7},        {"10 MeV", 10},   {"1.5.3", 1.5}, {"1e", 1},     {"1e+", 1},
      {"1e5x", 1e5},    {"", 0},          {"   ", 0},     {"abc", 0},    {"MeV 10", 0},
      {"-", 0},         {".", 0},         {"+.e5", 0},    {"1,5", 1},    {"１２", 0},
      {"0.001", 0.001}, {"1000", 1000},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
  }
}

// Overflow gives a signed infinity; underflow gives 0.
TEST(LeadingNumber, HugeNumbersAreInfinite) {
  EXPECT_TRUE(std::isinf(LeadingNumber("1e999")));
  EXPECT_TRUE(std::isinf(LeadingNumber("-1e999")));
  EXPECT_EQ(LeadingNumber("1e-999"), 0.0);
}
