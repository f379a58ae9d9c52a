/*
 * Tests of the numbers library and its Qt wrappers: how a double is written through a display mask
 * or as a plain decimal, and how text is read back as a number. LeadingNumber takes the longest
 * number at the start of a text, while ReadNumber and ReadWholeNumber accept only a text that is
 * one number. Every case is checked against an exact expected string or value.
 */
#include "numbers/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numbers/numbers_qt.h"

TEST(FormatMask, EveryMaskRoundsFifteenDigitsHalfAwayFromZero) {
  struct Case {
    double x;
    const char* mask;
    const char* text;
  };
  // The rows are grouped as ordinary masks, halves, carries into a new digit, zero, range ends and
  // negatives. A new mask needs its own zero row, because zero has no exponent to derive.
  const Case cases[] = {
      // The masks of the windows, lists, dialogs and files.
      {0.001, "0.000E+00", "1.000E-03"},
      {22.56, "0.000E+00", "2.256E+01"},
      {0.5, "0.000E+00", "5.000E-01"},
      {1000, "0.000E+00", "1.000E+03"},
      {0.1, "0.0000E+00", "1.0000E-01"},
      {19.3, " 0.000E+00", " 1.930E+01"},
      {19.3, "   0.000E+00", "   1.930E+01"},
      {0.01, "  0.0000E+00", "  1.0000E-02"},
      {1.849113, "0.000000E+00", "1.849113E+00"},
      {1.0005, "0.000E+00", "1.001E+00"},  // the double lies just below 1.0005
      {2.699, "#0.000", "2.699"},
      {0.1, "#0.000", "0.100"},
      {11.35, "#0.000", "11.350"},
      {75, "##0.0", "75.0"},
      {823, "##0.0", "823.0"},
      {1.0123, "0.0000", "1.0123"},
      {1, "0.0000", "1.0000"},
      // Halves: 15 significant digits first, then half away from zero, whatever the
      // binary value lies just below or above.
      {9.9995, "0.000E+00", "1.000E+01"},
      {1.0625, "0.000E+00", "1.063E+00"},
      {2.0005, "0.000E+00", "2.001E+00"},
      {7.0585e-3, "0.000E+00", "7.059E-03"},
      {13.795, "0.000E+00", "1.380E+01"},
      {1.23445, " 0.0000E+00", " 1.2345E+00"},
      {0.8035, "#0.000", "0.804"},
      {0.25, "##0.0", "0.3"},
      {1.03125, "0.0000", "1.0313"},
      {0.00005, "0.0000", "0.0001"},
      {0.000049999, "0.0000", "0.0000"},
      {12345.65, "##0.0", "12345.7"},
      {1.23449999999999, "0.000E+00", "1.234E+00"},  // below the half at 15 digits
      // Carries into a new digit.
      {9.9996, "0.000E+00", "1.000E+01"},
      {9.99996, "0.0000E+00", "1.0000E+01"},
      {9.9996, "#0.000", "10.000"},
      {99.96, "##0.0", "100.0"},
      {0.99995, "0.0000", "1.0000"},
      // Zero under every mask.
      {0, "0.000E+00", "0.000E+00"},
      {0, " 0.000E+00", " 0.000E+00"},
      {0, "0.0000E+00", "0.0000E+00"},
      {0, "  0.0000E+00", "  0.0000E+00"},
      {0, "#0.000", "0.000"},
      {0, "##0.0", "0.0"},
      {0, "0.0000", "0.0000"},
      {-0.0, "0.000E+00", "0.000E+00"},
      // Exponents of three digits and the ends of the double range.
      {1e-100, "0.000E+00", "1.000E-100"},
      {1e100, "0.000E+00", "1.000E+100"},
      {std::numeric_limits<double>::max(), "0.000E+00", "1.798E+308"},
      {std::numeric_limits<double>::denorm_min(), "0.000E+00", "4.941E-324"},
      // Negatives: the blanks of the mask, then the sign; rounded away from zero too.
      {-0.5, "0.000E+00", "-5.000E-01"},
      {-1.0625, "0.000E+00", "-1.063E+00"},
      {-19.3, " 0.000E+00", " -1.930E+01"},
      {-0.25, "##0.0", "-0.3"},
      {-2.699, "#0.000", "-2.699"},
  };
  // The failure message names the value and the mask, so a failing row can be found among the
  // rest.
  for (const Case& c : cases) {
    EXPECT_EQ(numbers::FormatMask(c.x, c.mask), c.text) << c.x << " through \"" << c.mask << '"';
  }
  // The unqualified calls return QString. BoxText's 0.001 comes out the same as the "0.000E+00"
  // row above.
  EXPECT_EQ(BoxText(0.001), QStringLiteral("1.000E-03"));
  EXPECT_EQ(FormatMask(0.8035, "#0.000"), QStringLiteral("0.804"));
}

// Blanks are skipped anywhere, including tab, U+00A0 and U+3000, and d or D counts as an exponent
// mark. Reading stops at the first character that cannot extend the number: "1e+" falls back to 1,
// "1,5" gives 1, and a text with no number (full-width digits, a leading thin space) gives 0.
TEST(LeadingNumber, ReadsTheLongestLeadingDecimalNumber) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"0.5", 0.5},
      {"5e-1", 0.5},
      {"5E-1", 0.5},
      {"5d-1", 0.5},
      {"5D+1", 50},
      {"2 0", 20},
      {" 1 . 5 ", 1.5},
      {"- 3", -3},
      {"+7", 7},
      {".25", 0.25},
      {"7.", 7},
      {"10 MeV", 10},
      {"1.5.3", 1.5},
      {"1e", 1},
      {"1e+", 1},
      {"1e5x", 1e5},
      {"", 0},
      {"   ", 0},
      {"abc", 0},
      {"MeV 10", 0},
      {"-", 0},
      {".", 0},
      {"+.e5", 0},
      {"1,5", 1},
      {"１２", 0},
      {"0.001", 0.001},
      {"1000", 1000},
      {"0,5", 0},
      // Every blank is ignored: tab, no-break space, ideographic space.
      {"\t5", 5},
      {"1\t5", 15},
      {"\u00a05", 5},
      {"1\u00a05", 15},
      {"\u30000.5", 0.5},
      {"2\u30000", 20},
      {"1 e\t- 3", 1e-3},
      // Other characters end the number.
      {"5\u2009", 5},
      {"\u20095", 0},
      {"2\u20090", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
  }
}

// "0.0000001e316" is 1e309, which overflows although its written exponent is smaller.
// "100000e-330" is 1e-325, below half of denorm_min, so it becomes 0. An underflow keeps its sign,
// as the signbit check on -1e-999 shows.
TEST(LeadingNumber, BeyondTheDoublesAnInfinityOrZeroOfItsSign) {
  EXPECT_EQ(LeadingNumber("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(LeadingNumber("-1e999"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(LeadingNumber("0.0000001e316"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(LeadingNumber("1e-999"), 0.0);
  EXPECT_EQ(LeadingNumber("100000e-330"), 0.0);
  EXPECT_TRUE(std::signbit(LeadingNumber("-1e-999")));
  EXPECT_EQ(LeadingNumber("4.9e-324"), std::numeric_limits<double>::denorm_min());
}

// The value is preset to -1 and must stay so unless the result is Read. This is why a failed read
// must not write through the pointer. An underflow such as 1e-400 reads as 0, while an overflow is
// TooLarge.
TEST(ReadNumber, AllOfTheTextOneNumber) {
  struct Case {
    const char* text;
    numbers::ReadResult result;
    double value;
  };
  using R = numbers::ReadResult;
  const Case cases[] = {
      {"1.849113E+00", R::Read, 1.849113},
      {"+2.5d-1", R::Read, 0.25},
      {"-4.5e+2", R::Read, -450},
      {".5", R::Read, 0.5},
      {"7.", R::Read, 7},
      {"1e-400", R::Read, 0},
      {"1e999", R::TooLarge, 0},
      {"-1e999", R::TooLarge, 0},
      {"", R::NotANumber, 0},
      {"1e", R::NotANumber, 0},
      {"1.2.3", R::NotANumber, 0},
      {"nan", R::NotANumber, 0},
      {"inf", R::NotANumber, 0},
      {"0x10", R::NotANumber, 0},
      {"1,5", R::NotANumber, 0},
      {" 1", R::NotANumber, 0},
      {"1 ", R::NotANumber, 0},
      {"--1", R::NotANumber, 0},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(numbers::ReadNumber(c.text, &value), c.result) << c.text;
    EXPECT_EQ(value, c.result == R::Read ? c.value : -1) << c.text;
  }
  // ReadWholeNumber allows a sign, but no point, blank or trailing text. "99999999999" is refused
  // as out of an int's range.
  int whole = 0;
  EXPECT_TRUE(numbers::ReadWholeNumber("+7", &whole));
  EXPECT_EQ(whole, 7);
  EXPECT_TRUE(numbers::ReadWholeNumber("-13", &whole));
  EXPECT_EQ(whole, -13);
  for (const char* text : {"", "+", "1.0", "+-5", "5x", "99999999999", " 5"}) {
    EXPECT_FALSE(numbers::ReadWholeNumber(text, &whole)) << text;
  }
}

// Values are rounded to 15 significant digits and trailing zeros are dropped: 0.1 + 0.2 is
// 0.30000000000000004 and becomes "0.3". Digits beyond 15 come out as zeros, so 123456789012345678
// becomes "123456789012346000".
TEST(PlainDecimal, UpTo15SignificantDigitsWithoutExponent) {
  const std::pair<double, const char*> cases[] = {
      {5.1, "5.1"},        {2, "2"},
      {1000, "1000"},      {0.6000000000000001, "0.6"},
      {1e-7, "0.0000001"}, {123456789012345678.0, "123456789012346000"},
      {0.1 + 0.2, "0.3"},  {9.9999999999999999e2, "1000"},
      {-2.5, "-2.5"},      {0, "0"},
  };
  for (const auto& [x, text] : cases) EXPECT_EQ(PlainDecimal(x), text) << x;
  // The second argument sets the number of significant digits. 1.0025 at 4 digits rounds half away
  // to "1.003", while 1.00249999 stays "1.002".
  EXPECT_EQ(numbers::PlainDecimal(0.1 + 0.8, 10), "0.9");
  EXPECT_EQ(numbers::PlainDecimal(1.00249999, 4), "1.002");
  EXPECT_EQ(numbers::PlainDecimal(1.0025, 4), "1.003");
  EXPECT_EQ(ShortestText(0.5), QStringLiteral("0.5"));
  EXPECT_EQ(ShortestText(-1), QStringLiteral("-1"));
}
