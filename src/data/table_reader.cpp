#include "table_reader.h"

#include <QStringDecoder>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "number_shape.h"

namespace {

using number_shape::IsDecimalDigit;
using number_shape::kExactPowersOfTen;
using number_shape::LoadEightBytes;
using number_shape::ParseCommonShape;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Text of a line: UTF-8 where the bytes are valid UTF-8, else Latin-1, so that a line in
// another encoding still reads (only the ASCII phrase of the title line is ever compared).
QString decode(QByteArrayView bytes) {
  bool ascii = true;
  for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return QString::fromLatin1(bytes);
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(bytes);
  if (utf8.hasError()) return QString::fromLatin1(bytes);
  return text;
}

// The value of a number token that cannot take the exact fast path: correctly rounded and
// independent of the C locale; +-infinity when it is too large for a double, 0 or a
// subnormal number when it is too small.
double ParseSlowly(const char* first, const char* last) {
  std::string text(first, last);
  for (char& c : text) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  const char* begin = text.c_str();
  if (*begin == '+') ++begin;  // from_chars takes no plus sign
  double value = 0.0;
  const auto [end, error] = std::from_chars(begin, text.c_str() + text.size(), value);
  if (error == std::errc()) return value;
  // Out of range: strtod in the C locale gives the infinity or the underflowed value.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  return strtod_l(text.c_str(), nullptr, cLocale);
}

// Reads a decimal number from the start of [first, last): an optional sign, digits with an
// optional point and fraction (or a point and a fraction), then an optional exponent
// introduced by E or D (either case) with an optional sign and at least one digit. Returns
// the end of the number, or nullptr when no number starts there. The value is correctly
// rounded: a mantissa of at most 2^53 scaled by a power of ten up to 10^22 is one exact
// division or multiplication, always finite; anything else goes the slow way.
const char* ParseDecimalNumber(const char* first, const char* last, double* value) {
  const char* p = first;
  const bool negative = p < last && *p == '-';
  if (p < last && (*p == '+' || *p == '-')) ++p;
  std::uint64_t mantissa = 0;
  const char* const integerStart = p;
  while (p < last && IsDecimalDigit(*p)) {
    mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
  }
  const auto integerDigits = static_cast<int>(p - integerStart);
  int fractionDigits = 0;
  if (p < last && *p == '.') {
    const char* const fractionStart = ++p;
    while (p < last && IsDecimalDigit(*p)) {
      mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    }
    fractionDigits = static_cast<int>(p - fractionStart);
  }
  if (integerDigits + fractionDigits == 0) return nullptr;
  int exponent = 0;
  if (p < last && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
    ++p;
    const bool negativeExponent = p < last && *p == '-';
    if (p < last && (*p == '+' || *p == '-')) ++p;
    const char* const exponentStart = p;
    for (; p < last && IsDecimalDigit(*p); ++p) {
      if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
    }
    if (p == exponentStart) return nullptr;
    if (negativeExponent) exponent = -exponent;
  }
  const int power = exponent - fractionDigits;
  constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;
  if (integerDigits + fractionDigits <= 19 && mantissa <= kExactMantissa && power >= -22 &&
      power <= 22) {
    double v = static_cast<double>(mantissa);
    v = power < 0 ? v / kExactPowersOfTen[-power] : v * kExactPowersOfTen[power];
    *value = negative ? -v : v;
  } else {
    *value = ParseSlowly(first, p);
  }
  return p;
}

bool endsItem(char c) { return isBlank(c) || c == ',' || c == '\r' || c == '\n'; }

}  // namespace

TableReader::TableReader(QByteArray bytes)
    : data_(std::move(bytes)), bytes_(data_.constData()), size_(data_.size()) {}

bool TableReader::isLineEnd(qsizetype at) const {
  if (at >= size_) return false;
  if (bytes_[at] == '\n') return true;
  return bytes_[at] == '\r' && at + 1 < size_ && bytes_[at + 1] == '\n';
}

void TableReader::consumeLineEnd() {
  if (bytes_[pos_] == '\r') ++pos_;
  ++pos_;
  ++line_;
}

void TableReader::skipBlanks() {
  qsizetype at = pos_;
  // Runs of spaces (a column left empty is 28 of them) eight at a time.
  while (size_ - at >= 8) {
    const std::uint64_t notSpace = LoadEightBytes(bytes_ + at) ^ 0x2020202020202020;
    if (notSpace != 0) {
      at += std::countr_zero(notSpace) / 8;
      break;
    }
    at += 8;
  }
  while (at < size_ && (isBlank(bytes_[at]) || (bytes_[at] == '\r' && !isLineEnd(at)))) ++at;
  pos_ = at;
}

void TableReader::skipBlanksAndLineEnds() {
  const char* const bytes = bytes_;
  const qsizetype size = size_;
  qsizetype at = pos_;
  int line = line_;
  while (at < size) {
    const char c = bytes[at];
    if (isBlank(c)) {
      ++at;
    } else if (c == '\n') {
      ++at;
      ++line;
    } else if (c == '\r') {
      // CR LF ends a line; a CR alone counts as a blank.
      if (at + 1 < size && bytes[at + 1] == '\n') {
        at += 2;
        ++line;
      } else {
        ++at;
      }
    } else {
      break;
    }
  }
  pos_ = at;
  line_ = line;
}

void TableReader::consumeOneSeparator() {
  skipBlanks();
  if (pos_ >= size_) return;
  if (bytes_[pos_] == ',') {
    ++pos_;
  } else if (isLineEnd(pos_)) {
    consumeLineEnd();
  }
}

bool TableReader::fail(const QString& what) {
  error_ = what;
  return false;
}

bool TableReader::skipLine() {
  if (pos_ >= size_) return fail(QStringLiteral("the file ends before this line"));
  const void* lf = std::memchr(bytes_ + pos_, '\n', static_cast<std::size_t>(size_ - pos_));
  if (lf == nullptr) {
    pos_ = size_;
  } else {
    pos_ = static_cast<const char*>(lf) - bytes_ + 1;
    ++line_;
  }
  return true;
}

bool TableReader::readLine(QString* out) {
  const qsizetype start = pos_;
  const int lineBefore = line_;
  if (!skipLine()) return false;
  // The text ends before the LF, or before the CR of a CR LF; a CR alone is text.
  qsizetype end = pos_;
  if (line_ > lineBefore) {
    --end;
    if (end > start && bytes_[end - 1] == '\r') --end;
  }
  *out = decode(QByteArrayView(bytes_ + start, end - start));
  return true;
}

bool TableReader::refuseItem(const char* first) {
  const char* const last = bytes_ + size_;
  double value = 0.0;
  const char* const number = ParseDecimalNumber(first, last, &value);
  if (number == nullptr || (number < last && !endsItem(*number))) {
    // The whole item, up to a blank, comma or line end, for the message.
    const char* end = first;
    while (end < last && !endsItem(*end)) ++end;
    const QByteArrayView token(first, end - first);
    pos_ = end - bytes_;
    return fail(QStringLiteral("a number is expected, found \"%1\"")
                    .arg(token.isEmpty() ? QStringLiteral(",") : decode(token).left(40)));
  }
  return fail(QStringLiteral("the number \"%1\" is too large")
                  .arg(decode(QByteArrayView(first, number - first)).left(40)));
}

bool TableReader::readItemSlowly(double* out) {
  skipBlanksAndLineEnds();
  if (pos_ >= size_) return fail(QStringLiteral("the file ends where a number is expected"));
  lastItemLine_ = line_;
  const char* const first = bytes_ + pos_;
  const char* const last = bytes_ + size_;
  double value = 0.0;
  const char* number = last - first >= 16 ? ParseCommonShape(first, &value) : nullptr;
  // Past the common shape more may follow (more exponent digits, say): the general way.
  if (number == nullptr || !endsItem(*number)) {
    number = ParseDecimalNumber(first, last, &value);
    if (number == nullptr || (number < last && !endsItem(*number)) || !std::isfinite(value)) {
      return refuseItem(first);
    }
  }
  *out = value;
  pos_ = number - bytes_;
  consumeOneSeparator();
  return true;
}

bool TableReader::readTextItem(QString* out) {
  skipBlanksAndLineEnds();
  if (pos_ >= data_.size()) return fail(QStringLiteral("the file ends where a text is expected"));
  const qsizetype start = pos_;
  while (pos_ < data_.size() && data_.constData()[pos_] != ',' && !isLineEnd(pos_)) ++pos_;
  *out = decode(QByteArrayView(data_.constData() + start, pos_ - start)).trimmed();
  if (pos_ < data_.size()) {
    if (data_.constData()[pos_] == ',') {
      ++pos_;
    } else {
      consumeLineEnd();
    }
  }
  return true;
}
