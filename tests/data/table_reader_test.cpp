#include "table_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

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

TEST(TableReader, LineAfterTheLastItemOfALineIsTheNextLine) {
  for (const char* bytes : {"1 2\r\nnext line\r\n", "1 2\nnext line\n", "1 2  \nnext line"}) {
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
