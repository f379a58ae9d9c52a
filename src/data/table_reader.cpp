#include "table_reader.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Text of a line: UTF-8 where the bytes are valid UTF-8, else Latin-1, so that a line in
// another encoding still reads (only the ASCII phrase of the title line is ever compared).
QString decode(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(bytes);
  if (utf8.hasError()) return QString::fromLatin1(bytes);
  return text;
}

}  // namespace

TableReader::TableReader(QByteArray bytes) : data_(std::move(bytes)) {}

bool TableReader::isLineEnd(qsizetype at) const {
  if (at >= data_.size()) return false;
  if (data_[at] == '\n') return true;
  return data_[at] == '\r' && at + 1 < data_.size() && data_[at + 1] == '\n';
}

void TableReader::consumeLineEnd() {
  if (data_[pos_] == '\r') ++pos_;
  ++pos_;
  ++line_;
}

void TableReader::skipBlanks() {
  while (pos_ < data_.size() &&
         (isBlank(data_[pos_]) || (data_[pos_] == '\r' && !isLineEnd(pos_)))) {
    ++pos_;
  }
}

void TableReader::skipBlanksAndLineEnds() {
  for (;;) {
    skipBlanks();
    if (!isLineEnd(pos_)) return;
    consumeLineEnd();
  }
}

void TableReader::consumeOneSeparator() {
  skipBlanks();
  if (pos_ >= data_.size()) return;
  if (data_[pos_] == ',') {
    ++pos_;
  } else if (isLineEnd(pos_)) {
    consumeLineEnd();
  }
}

bool TableReader::fail(const QString& what) {
  error_ = what;
  return false;
}

bool TableReader::readLine(QString* out) {
  if (pos_ >= data_.size()) return fail(QStringLiteral("the file ends before this line"));
  const qsizetype start = pos_;
  while (pos_ < data_.size() && !isLineEnd(pos_)) ++pos_;
  *out = decode(data_.mid(start, pos_ - start));
  if (pos_ < data_.size()) consumeLineEnd();
  return true;
}

bool TableReader::readItem(double* out) {
  skipBlanksAndLineEnds();
  if (pos_ >= data_.size()) return fail(QStringLiteral("the file ends where a number is expected"));
  lastItemLine_ = line_;
  const qsizetype start = pos_;
  while (pos_ < data_.size() && !isBlank(data_[pos_]) && data_[pos_] != ',' &&
         data_[pos_] != '\r' && data_[pos_] != '\n') {
    ++pos_;
  }
  const QByteArray token = data_.mid(start, pos_ - start);
  static const QRegularExpression number(
      QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?$"));
  const QString text = decode(token);
  if (token.isEmpty() || !number.match(text).hasMatch()) {
    return fail(QStringLiteral("a number is expected, found \"%1\"")
                    .arg(token.isEmpty() ? QStringLiteral(",") : text.left(40)));
  }
  std::string digits = token.toStdString();
  for (char& c : digits) {
    if (c == 'd' || c == 'D') c = 'E';
  }
  const double value = std::strtod(digits.c_str(), nullptr);
  if (!std::isfinite(value)) {
    return fail(QStringLiteral("the number \"%1\" is too large").arg(text.left(40)));
  }
  *out = value;
  consumeOneSeparator();
  return true;
}

bool TableReader::readTextItem(QString* out) {
  skipBlanksAndLineEnds();
  if (pos_ >= data_.size()) return fail(QStringLiteral("the file ends where a text is expected"));
  const qsizetype start = pos_;
  while (pos_ < data_.size() && data_[pos_] != ',' && !isLineEnd(pos_)) ++pos_;
  *out = decode(data_.mid(start, pos_ - start)).trimmed();
  if (pos_ < data_.size()) {
    if (data_[pos_] == ',') {
      ++pos_;
    } else {
      consumeLineEnd();
    }
  }
  return true;
}
