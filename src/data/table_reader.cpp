/*
 * Reads a table file front to back with one cursor, pos_, and counts lines in line_ as each LF or
 * CR LF is consumed. Each item reader skips blanks and line ends, takes one field, then consumes
 * the separator after it, so successive calls walk a grid separated by commas and lines. A failing
 * call records its message through fail.
 */
#include "data/table_reader.h"

#include <QStringDecoder>
#include <cstring>
#include <string_view>

#include "numbers/numbers.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Text of a line: UTF-8 where the bytes are valid UTF-8, else Latin-1, so that a line in
// another encoding still reads (only the ASCII phrase of the title line is ever compared).
QString decode(QByteArrayView bytes) {
  // Pure ASCII reads the same under either decoding, so the UTF-8 decoder is only needed when a
  // byte is 0x80 or above.
  bool ascii = true;
  for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return QString::fromLatin1(bytes);
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(bytes);
  if (utf8.hasError()) return QString::fromLatin1(bytes);
  return text;
}

bool endsItem(char c) { return isBlank(c) || c == ',' || c == '\r' || c == '\n'; }

}  // namespace

TableReader::TableReader(QByteArray bytes)
    : data_(std::move(bytes)), bytes_(data_.constData()), size_(data_.size()) {}

// A CR counts only when an LF follows it; a lone CR, or one at the very end, is not a line end.
bool TableReader::isLineEnd(qsizetype at) const {
  if (at >= size_) return false;
  if (bytes_[at] == '\n') return true;
  return bytes_[at] == '\r' && at + 1 < size_ && bytes_[at + 1] == '\n';
}

// Precondition: isLineEnd(pos_) holds. Steps over CR LF or LF and counts the line.
void TableReader::consumeLineEnd() {
  if (bytes_[pos_] == '\r') ++pos_;
  ++pos_;
  ++line_;
}

void TableReader::skipBlanks() {
  // A lone CR is passed over like a blank. A real line end stops the skip, so the caller consumes
  // exactly one.
  while (pos_ < size_ && (isBlank(bytes_[pos_]) || (bytes_[pos_] == '\r' && !isLineEnd(pos_)))) {
    ++pos_;
  }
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
  // Searching for LF alone finds both kinds of line end, since CR LF ends in LF. Without one, the
  // rest of the data is the last line and line_ stays.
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
  // line_ rose only when an LF was found, so a last line without an end keeps all its bytes.
  if (line_ > lineBefore) {
    --end;
    if (end > start && bytes_[end - 1] == '\r') --end;
  }
  *out = decode(QByteArrayView(bytes_ + start, end - start));
  return true;
}

bool TableReader::readItem(double* out) {
  skipBlanksAndLineEnds();
  if (pos_ >= size_) return fail(QStringLiteral("the file ends where a number is expected"));
  lastItemLine_ = line_;
  // The item stops at a blank, comma, CR or LF. At a comma right away it is empty, which the
  // message shows as ",".
  qsizetype end = pos_;
  while (end < size_ && !endsItem(bytes_[end])) ++end;
  const QByteArrayView item(bytes_ + pos_, end - pos_);
  double value = 0.0;
  switch (numbers::ReadNumber(std::string_view(item.data(), item.size()), &value)) {
    case numbers::ReadResult::Read:
      break;
    case numbers::ReadResult::NotANumber:
      pos_ = end;
      return fail(QStringLiteral("a number is expected, found \"%1\"")
                      .arg(item.isEmpty() ? QStringLiteral(",") : decode(item).left(40)));
    case numbers::ReadResult::TooLarge:
      return fail(QStringLiteral("the number \"%1\" is too large").arg(decode(item).left(40)));
  }
  *out = value;
  // Example: with "1.5, 2\n" the item is 1.5 and the comma is consumed here; the next call skips
  // the blank, reads 2 and consumes the LF.
  pos_ = end;
  consumeOneSeparator();
  return true;
}

bool TableReader::readTextItem(QString* out) {
  skipBlanksAndLineEnds();
  if (pos_ >= data_.size()) return fail(QStringLiteral("the file ends where a text is expected"));
  const qsizetype start = pos_;
  while (pos_ < data_.size() && data_.constData()[pos_] != ',' && !isLineEnd(pos_)) ++pos_;
  *out = decode(QByteArrayView(data_.constData() + start, pos_ - start)).trimmed();
  // The scan stopped at a comma or a line end, so consumeLineEnd's precondition holds.
  if (pos_ < data_.size()) {
    if (data_.constData()[pos_] == ',') {
      ++pos_;
    } else {
      consumeLineEnd();
    }
  }
  return true;
}
