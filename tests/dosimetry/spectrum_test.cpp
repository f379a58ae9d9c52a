// Spectrum files: what is read, and each refusal with its line and reason.
#include "dosimetry/spectrum.h"

#include <gtest/gtest.h>

using dosimetry::ParseSpectrum;
using dosimetry::Spectrum;
using dosimetry::SpectrumError;

// Comment lines, the one heading, a blank line, and commas, blanks or tabs between the two columns
// are all taken. Mixed number forms such as 4e-1 and 2.5E+00 read as plain values.
TEST(Spectrum, ReadsCommasBlanksTabsAHeadingAndComments) {
  const Spectrum s = ParseSpectrum(
      "\xEF\xBB\xBF# from a Monte Carlo run\r\n"
      "E (MeV), fluence\r\n"
      "0.01, 5\r\n"
      "\r\n"
      "0.1 4e-1\r\n"
      "  1\t0\r\n"
      "# the end\r\n"
      "10 ,  2.5E+00\r\n",
      "spectrum.csv");
  EXPECT_EQ(s.energy, (std::vector<double>{0.01, 0.1, 1, 10}));
  EXPECT_EQ(s.fluence, (std::vector<double>{5, 0.4, 0, 2.5}));
  EXPECT_EQ(s.line, (std::vector<int>{3, 5, 6, 8}));
  // FluenceAt interpolates linearly between points: 0.055 MeV is halfway from 0.01 to 0.1, so 5 +
  // (0.4 − 5)·0.5 = 2.7. At a listed energy it returns that point's fluence.
  EXPECT_DOUBLE_EQ(dosimetry::FluenceAt(s, 0.055), 5 + (0.4 - 5) * 0.5);
  EXPECT_EQ(dosimetry::FluenceAt(s, 1), 0.0);
}

TEST(Spectrum, RefusesWhatIsNoSpectrumWithLineAndReason) {
  struct Case {
    const char* text;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {"E,phi\nenergy,fluence\n1,1\n2,1\n", 2, "expected an energy (MeV) and a fluence"},
      {"1,1\nE,phi\n2,1\n", 2, "found 'E,phi'"},
      {"1,1\n2,1\nthree,1\n", 3, "found 'three,1'"},
      {"1,1\n2,,1\n", 2, "expected an energy"},
      {"1,1\n2,1,\n", 2, "expected an energy"},
      {"1,1\n2,1 3\n", 2, "expected an energy"},
      {"1,1\n1,1\n", 2, "must rise from line to line: '1' MeV does not lie above 1 MeV (line 1)"},
      {"2,1\n1,1\n", 2, "must rise"},
      {"0,1\n1,1\n", 1, "greater than 0 MeV"},
      {"-1,1\n1,1\n", 1, "greater than 0 MeV"},
      {"1,-0.5\n2,1\n", 1, "0 or more"},
      {"1,nan\n2,1\n", 1, "expected an energy"},
      {"1,1e999\n2,1\n", 1, "the number '1e999' is too large"},
      {"1e999,1\n2,1\n", 1, "the number '1e999' is too large"},
      {"1,1\n", 0, "at least two points, this one has 1"},
      {"# nothing\n", 0, "at least two points, this one has 0"},
      {"1,0\n2,0\n", 0, "every fluence is 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseSpectrum(c.text, "s.txt");
      ADD_FAILURE() << "accepted";
    } catch (const SpectrumError& e) {
      EXPECT_EQ(e.file(), "s.txt");
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
    }
  }
}

TEST(Spectrum, AFileThatIsNoPlainFileIsRefusedUnread) {
  // /dev/zero is a device, not a regular file, and must be refused without being read. A missing
  // path is refused with the same error type.
  EXPECT_THROW(dosimetry::ReadSpectrumFile("/dev/zero"), SpectrumError);
  EXPECT_THROW(dosimetry::ReadSpectrumFile("/no/such/spectrum.txt"), SpectrumError);
}
