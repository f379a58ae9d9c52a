/*
 * Gives tests a reading of ChartSurface::drawing(), the ordered list of drawn items: lines, boxes,
 * filled boxes, dots and texts. Items are turned into short text for run-by-run outlines and for
 * failure messages, compared exactly for whole drawings, and compared within kSamePosition for
 * positions and polylines. Lines of one colour are grouped into level and upright sets, or chained
 * into polylines. Texts are collected as ChartText and matched against expected texts built in
 * Times, using the chart's text metrics and its unit mapping.
 */
#include "charts/chart_record.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "ui/fonts.h"

namespace {

// The names follow the palette index order 0 to 15, since Name looks up PaletteColour(i) and takes
// the name at the same i.
const char* const kPaletteNames[] = {"Black", "Navy",      "Green",    "Teal", "Maroon", "Purple",
                                     "Olive", "LightGrey", "DarkGrey", "Blue", "Lime",   "Cyan",
                                     "Red",   "Magenta",   "Yellow",   "White"};

// The palette's name of the colour, else its #rrggbb.
std::string Name(const QColor& colour) {
  for (int i = 0; i < 16; ++i) {
    if (PaletteColour(i) == colour) return kPaletteNames[i];
  }
  return colour.name().toStdString();
}

// Written with the stream's default precision of six significant digits, so two positions that
// differ only in later digits can print alike in a failure message.
std::string Text(QPointF p) {
  std::ostringstream os;
  os << "(" << p.x() << ", " << p.y() << ")";
  return os.str();
}

// Kind, colour and pen width of an item; for a run of n > 1 the kind takes its plural.
std::string Kind(const DrawnItem& item, int n) {
  std::ostringstream os;
  // For a run of three red lines this gives "3 lines Red 1px".
  if (n > 1) os << n << " ";
  const char* plural = n > 1 ? "s" : "";
  auto styled = [&](const char* kind, const char* kinds, const QColor& colour, int penWidth) {
    os << (n > 1 ? kinds : kind) << " " << Name(colour) << " " << penWidth << "px";
  };
  std::visit(
      [&](const auto& drawn) {
        using T = std::decay_t<decltype(drawn)>;
        if constexpr (std::is_same_v<T, DrawnLine>) {
          styled("line", "lines", drawn.colour, drawn.penWidth);
        } else if constexpr (std::is_same_v<T, DrawnBox>) {
          styled("box", "boxes", drawn.colour, drawn.penWidth);
        } else if constexpr (std::is_same_v<T, DrawnFilledBox>) {
          styled("filled box", "filled boxes", drawn.colour, drawn.penWidth);
        } else if constexpr (std::is_same_v<T, DrawnDot>) {
          styled("dot", "dots", drawn.colour, drawn.penWidth);
        } else {
          // Texts carry no colour or pen width in their kind, so consecutive texts form one run
          // whatever their colour or font.
          os << "text" << plural;
        }
      },
      item);
  return os.str();
}

// The item in full, for a failure message.
std::string Described(const DrawnItem& item) {
  std::ostringstream os;
  os << Kind(item, 1);
  std::visit(
      [&](const auto& drawn) {
        using T = std::decay_t<decltype(drawn)>;
        if constexpr (std::is_same_v<T, DrawnLine>) {
          os << " " << Text(drawn.from) << " to " << Text(drawn.to);
        } else if constexpr (std::is_same_v<T, DrawnBox> || std::is_same_v<T, DrawnFilledBox>) {
          os << " " << Text(drawn.a) << " to " << Text(drawn.b);
        } else if constexpr (std::is_same_v<T, DrawnDot>) {
          os << " at " << Text(drawn.at);
        } else {
          os << " \"" << drawn.text.toStdString() << "\" at " << Text(drawn.topLeft) << ", "
             << drawn.font.family().toStdString() << " " << drawn.font.pointSizeF() << " pt, "
             << Name(drawn.colour);
        }
      },
      item);
  return os.str();
}

// The same coordinates bit for bit (what is not a number equals what is not a number).
bool Identical(QPointF a, QPointF b) {
  // NaN never equals itself, so without this an item holding NaN coordinates could never be the
  // same as its copy.
  auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
  return same(a.x(), b.x()) && same(a.y(), b.y());
}

// Exactly equal items: the same kind, points, colour, pen width, text and font.
bool Same(const DrawnItem& a, const DrawnItem& b) {
  // The kinds are checked first, so the std::get below always finds b holding the same alternative
  // as a.
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        const T& y = std::get<T>(b);
        if constexpr (std::is_same_v<T, DrawnLine>) {
          return Identical(x.from, y.from) && Identical(x.to, y.to) && x.colour == y.colour &&
                 x.penWidth == y.penWidth;
        } else if constexpr (std::is_same_v<T, DrawnBox> || std::is_same_v<T, DrawnFilledBox>) {
          return Identical(x.a, y.a) && Identical(x.b, y.b) && x.colour == y.colour &&
                 x.penWidth == y.penWidth;
        } else if constexpr (std::is_same_v<T, DrawnDot>) {
          return Identical(x.at, y.at) && x.colour == y.colour && x.penWidth == y.penWidth;
        } else {
          // Texts are compared on position, string, font and colour; they have no pen width.
          return Identical(x.topLeft, y.topLeft) && x.text == y.text && x.font == y.font &&
                 x.colour == y.colour;
        }
      },
      a);
}

template <typename T>
void AddDistinct(std::vector<T>& values, const T& value) {
  // A linear search keeps the values in the order they were first met; the lists here are small.
  if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
}

// Rounded to 1e-5 chart units, for extents drawn from constants.
double Rounded(double units) { return std::round(units * 1e5) / 1e5; }

// Sorted, each value once (values near one another count once).
std::vector<double> Distinct(std::vector<double> values) {
  // Each value is compared with the last one kept, not with its neighbour: from 0, 0.000006 and
  // 0.000012 it keeps 0 and 0.000012, because 0.000006 lies within 1e-5 of 0.
  std::sort(values.begin(), values.end());
  std::vector<double> distinct;
  for (double v : values) {
    if (distinct.empty() || v - distinct.back() > kSamePosition) distinct.push_back(v);
  }
  return distinct;
}

// The lines of the colour running level (or upright).
LineSet Lines(const ChartSurface& chart, Palette colour, bool level) {
  LineSet set;
  for (const DrawnLine& line : ItemsOf<DrawnLine>(chart)) {
    // A zero-length line is neither level nor upright, so it is left out of both sets.
    const bool isLevel = line.from.y() == line.to.y() && line.from.x() != line.to.x();
    const bool isUpright = line.from.x() == line.to.x() && line.from.y() != line.to.y();
    if (line.colour != PaletteColour(colour) || !(level ? isLevel : isUpright)) continue;
    // Positions are kept unrounded and merged by Distinct, while extents are rounded and keep
    // their drawing direction, so a line drawn right to left gives a different pair from one drawn
    // left to right.
    set.at.push_back(level ? line.from.y() : line.from.x());
    AddDistinct(set.extents, level ? std::pair(Rounded(line.from.x()), Rounded(line.to.x()))
                                   : std::pair(Rounded(line.from.y()), Rounded(line.to.y())));
  }
  set.at = Distinct(std::move(set.at));
  return set;
}

}  // namespace

std::vector<std::string> DrawingOutline(const ChartSurface& chart) {
  std::vector<std::string> outline;
  const ChartDrawing& drawing = chart.drawing();
  // Runs are keyed on the singular kind, which includes colour and pen width, so a change of
  // colour starts a new entry: three DarkGrey lines and then a White box give "3 lines DarkGrey
  // 1px" and "box White 2px".
  for (std::size_t first = 0; first < drawing.size();) {
    const std::string kind = Kind(drawing[first], 1);
    std::size_t end = first + 1;
    while (end < drawing.size() && Kind(drawing[end], 1) == kind) ++end;
    outline.push_back(Kind(drawing[first], static_cast<int>(end - first)));
    first = end;
  }
  return outline;
}

::testing::AssertionResult SameDrawing(const ChartDrawing& x, const ChartDrawing& y) {
  // The shared part is compared first, so a differing item is reported before a difference in
  // length.
  for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
    if (!Same(x[i], y[i])) {
      return ::testing::AssertionFailure()
             << "item " << i << ": " << Described(x[i]) << " vs " << Described(y[i]);
    }
  }
  if (x.size() != y.size()) {
    return ::testing::AssertionFailure() << x.size() << " items vs " << y.size();
  }
  return ::testing::AssertionSuccess();
}

void PrintTo(const QPointF& p, std::ostream* os) { *os << Text(p); }

// The tolerance applies to each axis separately, so the accepted region is a square, not a circle.
bool Near(QPointF a, QPointF b) {
  return std::abs(a.x() - b.x()) <= kSamePosition && std::abs(a.y() - b.y()) <= kSamePosition;
}

::testing::AssertionResult SamePositions(const std::vector<double>& actual,
                                         const std::vector<double>& expected) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure()
           << actual.size() << " positions, expected " << expected.size() << ": "
           << ::testing::PrintToString(actual);
  }
  // Values are compared in order, index by index, so the expected list must be given in the same
  // order as the actual one.
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (std::abs(actual[i] - expected[i]) > kSamePosition) {
      return ::testing::AssertionFailure()
             << "position " << i << " is " << actual[i] << ", expected " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SamePolylines(const std::vector<std::vector<QPointF>>& actual,
                                         const std::vector<std::vector<QPointF>>& expected) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure()
           << actual.size() << " polylines, expected " << expected.size();
  }
  for (std::size_t k = 0; k < actual.size(); ++k) {
    if (actual[k].size() != expected[k].size()) {
      return ::testing::AssertionFailure() << "polyline " << k << " has " << actual[k].size()
                                           << " points, expected " << expected[k].size();
    }
    // The first point out of tolerance is reported, with its polyline and point indices.
    for (std::size_t i = 0; i < actual[k].size(); ++i) {
      if (!Near(actual[k][i], expected[k][i])) {
        return ::testing::AssertionFailure()
               << "polyline " << k << ", point " << i << ": " << Text(actual[k][i]) << ", expected "
               << Text(expected[k][i]);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

LineSet LevelLines(const ChartSurface& chart, Palette colour) { return Lines(chart, colour, true); }

LineSet UprightLines(const ChartSurface& chart, Palette colour) {
  return Lines(chart, colour, false);
}

std::vector<double> DecadeGrid(int lastDecade) {
  std::vector<double> at;
  for (int i = 0; i <= lastDecade; ++i) {
    // ln(10 × 10^i) and ln(1 × 10^(i+1)) are the same value, so Distinct merges them: a lastDecade
    // of 1 pushes 20 values and returns 19. A negative lastDecade gives an empty list.
    for (int j = 1; j <= 10; ++j) at.push_back(std::log(j * std::pow(10.0, i)));
  }
  return Distinct(std::move(at));
}

std::vector<std::vector<QPointF>> PolylinesOf(const ChartSurface& chart, Palette colour) {
  std::vector<std::vector<QPointF>> polylines;
  for (const DrawnLine& line : ItemsOf<DrawnLine>(chart)) {
    if (line.colour != PaletteColour(colour)) continue;
    // Lines of other colours are skipped, so a polyline continues across them. A line starts a new
    // polyline when its start differs, by QPointF's comparison, from the last point kept.
    if (polylines.empty() || polylines.back().back() != line.from) {
      polylines.push_back({line.from});
    }
    polylines.back().push_back(line.to);
  }
  return polylines;
}

bool operator==(const ChartText& a, const ChartText& b) {
  // Colour takes no part in the comparison; only the corners are compared within kSamePosition.
  return a.text == b.text && a.font == b.font && Near(a.at, b.at);
}

void PrintTo(const ChartText& text, std::ostream* os) {
  *os << "\"" << text.text.toStdString() << "\" at " << Text(text.at) << " in "
      << text.font.family().toStdString() << " " << text.font.pointSizeF() << " pt";
}

std::vector<ChartText> TextsOf(const ChartSurface& chart) {
  std::vector<ChartText> texts;
  for (const DrawnText& drawn : ItemsOf<DrawnText>(chart)) {
    // The drawn colour is dropped here, since ChartText holds only string, corner and font.
    texts.push_back({drawn.text, drawn.topLeft, drawn.font});
  }
  return texts;
}

ChartText TextAt(float x, float y, const QString& text, double points) {
  return {text, QPointF(x, y), MakeFont(kTimes, points)};
}

ChartText After(const ChartSurface& chart, const ChartText& before, const QString& text,
                double points) {
  // The text's advance is measured in pixels and converted to chart units along x; the y of the
  // corner is left unchanged.
  const double width = ChartTextMetrics(before.font).horizontalAdvance(before.text) *
                       chart.mapping().unitsPerPixelX();
  return {text, QPointF(before.at.x() + width, before.at.y()), MakeFont(kTimes, points)};
}

std::vector<ChartText> PowerOfTen(const ChartSurface& chart, float x, float y,
                                  const QString& exponent, double points) {
  const ChartText base = TextAt(x, y, QStringLiteral("10"), points);
  // The exponent is always 8 points, whatever size `points` gives the base.
  return {base, After(chart, base, exponent, 8)};
}
