#include "data/table_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

TEST(TableReader, ItemsRunAcrossLineEndsAndConsumeOneSeparator) {
  struct Case {
    const char* bytes;
    std::vector<double> items;
  };
  const Case cases[] = {
      {"1.5,2.5\r\n3", {1.5, 2.5, 3}},
      {"1.5 2.5\n3", {1.5, 2.5, 3}},
      {"  1.5   ,  2.5  \r\n\r\n  3  ", {1.5, 2.5, 3}},
      {"1.000E-03 2.699\r\n-4.5e+2 .5 7.", {1.0e-3, 2.699, -450.0, 0.5, 7.0}},
      {"1D3 +2", {1000.0, 2.0}},
  };
  for (const Case& c : cases) {
    TableReader reader(c.bytes);
    for (double expected : c.items) {
      double value = 0;
      ASSERT_TRUE(reader.readItem(&value)) << c.bytes << ": " << reader.error().toStdString();
      EXPECT_DOUBLE_EQ(value, expected) << c.bytes;
    }
  }
}

// Numbers read exactly as a correctly rounding parser reads them: short mantissas, the
// limits of exact scaling (2^53, 10^22) and what lies beyond them, the ends of the double
// range, and tiny numbers that become 0 or subnormal.
TEST(TableReader, NumbersAreCorrectlyRounded) {
  const char* const tokens[] = {"1.197759E+02",
                                "2.837381E-03",
                                "0.1",
                                "-0.0",
                                "9007199254740992",
                                "9007199254740993",
                                "1e22",
                                "1e23",
                                "8.5e-23",
                                "123456789012345678901234567890",
                                "0.30000000000000000000001",
                                "1.7976931348623157e308",
                                "2.2250738585072014E-308",
                                "4.9e-324",
                                "1e-400",
                                "7.",
                                ".5",
                                "1D3",
                                "+2.5d-1"};
  for (const char* token : tokens) {
    std::string text(token);
    for (char& c : text) {
      if (c == 'd' || c == 'D') c = 'e';
    }
    const char* begin = text.c_str() + (text[0] == '+' ? 1 : 0);
    double expected = 0;
    if (std::from_chars(begin, text.c_str() + text.size(), expected).ec != std::errc()) {
      expected = 0.0;  // only "1e-400" underflows here
    }
    TableReader reader(token);
    double value = -1;
    ASSERT_TRUE(reader.readItem(&value)) << token << ": " << reader.error().toStdString();
    EXPECT_EQ(value, expected) << token;
    EXPECT_EQ(std::signbit(value), std::signbit(expected)) << token;
  }
}

namespace {

// The value a correctly rounding parser gives for a number token: D exponents as E, no
// plus sign (std::from_chars takes none).
double ReferenceValue(std::string token) {
  for (char& c : token) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  const char* begin = token.c_str() + (token[0] == '+' ? 1 : 0);
  double value = 0;
  const auto result = std::from_chars(begin, token.c_str() + token.size(), value);
  EXPECT_EQ(result.ec, std::errc()) << token;
  EXPECT_EQ(result.ptr, token.c_str() + token.size()) << token;
  return value;
}

std::string RandomDigits(std::mt19937& random, int count) {
  std::string digits;
  for (int k = 0; k < count; ++k) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

// A number token: most in the shape the table files use, d.ddddddE+dd (with exponents
// that scale exactly and ones that do not), the rest near that shape or in any other
// form the reader takes.
std::string RandomToken(std::mt19937& random) {
  const std::string sevenDigits = RandomDigits(random, 7);
  const std::string shape = sevenDigits.substr(0, 1) + "." + sevenDigits.substr(1);
  const std::string sign = random() % 2 ? "+" : "-";
  const std::string exponent = RandomDigits(random, 2);
  switch (random() % 12) {
    case 0:
    case 1:
    case 2:
    case 3:
      return shape + "E" + sign + exponent;
    case 4:  // another exponent letter
      return shape + std::string(1, "eDd"[random() % 3]) + sign + exponent;
    case 5:  // three exponent digits, or one
      return shape + "E" + sign +
             (random() % 2 ? "1" + RandomDigits(random, 2).substr(0, 1) + "0"
                           : exponent.substr(0, 1));
    case 6:  // a signed number in the shape
      return (random() % 2 ? "-" : "+") + shape + "E" + sign + exponent;
    case 7:  // more or fewer digits after the point
      return sevenDigits.substr(0, 1) + "." + RandomDigits(random, 1 + random() % 12) + "E" + sign +
             exponent;
    case 8:  // an integer of up to 25 digits
      return RandomDigits(random, 1 + random() % 25);
    case 9:  // a fraction without an exponent
      return RandomDigits(random, random() % 10) + "." + RandomDigits(random, 1 + random() % 20);
    case 10:  // a point at either end
      return random() % 2 ? RandomDigits(random, 1 + random() % 5) + "."
                          : "." + RandomDigits(random, 1 + random() % 5);
    default:  // exponent without a point
      return RandomDigits(random, 1 + random() % 8) + "e" + sign + RandomDigits(random, 1);
  }
}

// What may stand between two items: the blanks of a row, an empty column, commas, line
// ends of both kinds, a CR alone (a blank), blank lines.
const char* const kSeparators[] = {
    "  ",   " ",     "\t",     ",",           " , ",
    "\r\n", "\n",    "  \r\n", " \r\n\r\n  ", "                            ",
    "\r ",  ",\r\n", "\r\n  "};

}  // namespace

// Thousands of random rows, read back and compared with a reference parser: every value
// to the bit, and the line each item stands on. The ends of the text are included, where
// fewer bytes remain than a number in the table shape with its separator.
TEST(TableReader, ItemsOfEveryShapeReadAsAReferenceParserReadsThem) {
  std::mt19937 random(20261213);
  for (int text = 0; text < 400; ++text) {
    std::string bytes;
    std::vector<std::string> tokens;
    std::vector<int> lines;
    int line = 1;
    const int count = 1 + static_cast<int>(random() % 30);
    for (int k = 0; k < count; ++k) {
      if (k > 0 || random() % 2) {
        std::string separator = kSeparators[random() % std::size(kSeparators)];
        // Before the first item only blanks and line ends: a comma there is an empty item.
        while (k == 0 && separator.find(',') != std::string::npos) {
          separator = kSeparators[random() % std::size(kSeparators)];
        }
        for (char c : separator) line += c == '\n' ? 1 : 0;
        bytes += separator;
      }
      tokens.push_back(RandomToken(random));
      lines.push_back(line);
      bytes += tokens.back();
    }
    if (random() % 2) bytes += kSeparators[random() % std::size(kSeparators)];

    TableReader reader(QByteArray::fromStdString(bytes));
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      double value = -1;
      ASSERT_TRUE(reader.readItem(&value)) << tokens[k] << " in\n"
                                           << bytes << "\n"
                                           << reader.error().toStdString();
      const double expected = ReferenceValue(tokens[k]);
      ASSERT_EQ(value, expected) << tokens[k] << " in\n" << bytes;
      ASSERT_EQ(std::signbit(value), std::signbit(expected)) << tokens[k];
      ASSERT_EQ(reader.lastItemLine(), lines[k]) << tokens[k] << " in\n" << bytes;
    }
    double extra = 0;
    EXPECT_FALSE(reader.readItem(&extra)) << bytes;
  }
}

// Text that starts like a number of the table shape but is no number, or is one only
// together with what follows, whichever way the reader takes it.
TEST(TableReader, NearlyTheTableShapeIsReadWhole) {
  struct Case {
    const char* bytes;
    bool number;
    double value;
  };
  const Case cases[] = {
      {"1.000000E+001  2.000000E+00", true, 10.0},
      {"1.000000E+0  2.000000E+00", true, 1.0},
      {"1.000000E+01x 2.000000E+00", false, 0},
      {"1.000000E+01.5  2.000000E+00", false, 0},
      {"1.0000a0E+01  2.000000E+00", false, 0},
      {"1.000000E*01  2.000000E+00", false, 0},
      {"1,000000E+01  2.000000E+00", true, 1.0},
      {"1.000000E+-1  2.000000E+00", false, 0},
      {"1.000000E+0x  2.000000E+00", false, 0},
      {"1.000000Ex01  2.000000E+00", false, 0},
      {"1.000000E,01  2.000000E+00", false, 0},
      {"1.000000E.01  2.000000E+00", false, 0},
      {"x.000000E+01  2.000000E+00", false, 0},
      {"9.999999E+28  2.000000E+00", true, 9.999999e28},
      {"9.999999E+29  2.000000E+00", true, 9.999999e29},
      {"1.234567E-16  2.000000E+00", true, 1.234567e-16},
      {"1.234567E-17  2.000000E+00", true, 1.234567e-17},
      {"9.999999E+99  2.000000E+00", true, 9.999999e99},
  };
  for (const Case& c : cases) {
    TableReader reader(c.bytes);
    double value = 0;
    EXPECT_EQ(reader.readItem(&value), c.number) << c.bytes << ": " << reader.error().toStdString();
    if (c.number) {
      EXPECT_EQ(value, c.value) << c.bytes;
    }
  }
}

TEST(TableReader, LineAfterTheLastItemOfALineIsTheNextLine) {
  for (const char* bytes : {"1 2\r\nnext line\r\n", "1 2\nnext line\n", "1 2  \nnext line",
                            "1.000000E+00  2.000000E+00\r\nnext line\r\n",
                            "1.000000E+00  2.000000E+00  \r\nnext line\r\n"}) {
    TableReader reader(bytes);
    double a = 0, b = 0;
    QString line;
    ASSERT_TRUE(reader.readItem(&a) && reader.readItem(&b));
    ASSERT_TRUE(reader.readLine(&line));
    EXPECT_EQ(line, QStringLiteral("next line")) << bytes;
  }
}

TEST(TableReader, LinesKeepTheirTextAndCountLines) {
  TableReader reader("first\r\n\r\nthird\nfourth");
  QString line;
  ASSERT_TRUE(reader.readLine(&line));
  EXPECT_EQ(line, "first");
  ASSERT_TRUE(reader.readLine(&line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(reader.readLine(&line));
  EXPECT_EQ(line, "third");
  EXPECT_EQ(reader.line(), 4);
  ASSERT_TRUE(reader.readLine(&line));
  EXPECT_EQ(line, "fourth");
  EXPECT_FALSE(reader.readLine(&line));
}

TEST(TableReader, TextItemRunsToCommaOrLineEnd) {
  TableReader reader("13, ALUMINUM , 0\r\n  WATER, LIQUID\r\n");
  double number = 0;
  QString text;
  ASSERT_TRUE(reader.readItem(&number));
  ASSERT_TRUE(reader.readTextItem(&text));
  EXPECT_EQ(text, "ALUMINUM");
  ASSERT_TRUE(reader.readItem(&number));
  EXPECT_EQ(number, 0);
  ASSERT_TRUE(reader.readTextItem(&text));
  EXPECT_EQ(text, "WATER");
  ASSERT_TRUE(reader.readTextItem(&text));
  EXPECT_EQ(text, "LIQUID");
}

TEST(TableReader, RefusesWhatIsNoNumber) {
  struct Case {
    const char* bytes;
    const char* messagePart;
  };
  const Case cases[] = {
      {"abc", "abc"},
      {"1.2.3", "1.2.3"},
      {"nan", "nan"},
      {"1e999", "too large"},
      {"", "ends"},
      {"  \r\n ", "ends"},
      {",5", "number is expected"},
      {"--1", "--1"},
      {"1e", "1e"},
  };
  for (const Case& c : cases) {
    TableReader reader(c.bytes);
    double value = 0;
    EXPECT_FALSE(reader.readItem(&value)) << c.bytes;
    EXPECT_TRUE(reader.error().contains(QLatin1String(c.messagePart)))
        << reader.error().toStdString();
  }
}
