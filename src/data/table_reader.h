#pragma once

#include <QByteArray>
#include <QString>

#include "number_shape.h"

// Sequential reader over the bytes of one table file. Line ends are CR LF or LF.
//
// - readLine: the text up to the next line end, the line end consumed.
// - skipLine: as readLine, the text not kept.
// - readItem: skip blanks and line ends, take one number that ends at a blank, comma or
//   line end; then skip blanks and consume one comma or one line end that follows.
// - readTextItem: skip blanks and line ends, take the text up to the next comma or line
//   end (trailing blanks dropped) and consume that comma or line end.
//
// Every call that fails leaves a message in error() and returns false.
class TableReader {
 public:
  explicit TableReader(QByteArray bytes);

  bool readLine(QString* out);
  // readLine without the text.
  bool skipLine();
  inline bool readItem(double* out);
  bool readTextItem(QString* out);

  // 1-based number of the line at which the reader stands (or at which the last error
  // was found).
  int line() const { return line_; }
  // Line on which the last item read began.
  int lastItemLine() const { return lastItemLine_; }
  const QString& error() const { return error_; }
  bool atEnd() const { return pos_ >= data_.size(); }

 private:
  bool isLineEnd(qsizetype at) const;
  void consumeLineEnd();
  void skipBlanksAndLineEnds();
  void skipBlanks();
  void consumeOneSeparator();
  bool readItemSlowly(double* out);
  bool fail(const QString& what);
  // Fails with the message for the item that starts at first: no number, or one too large.
  [[gnu::cold, gnu::noinline]] bool refuseItem(const char* first);

  QByteArray data_;
  const char* bytes_;  // data_'s bytes
  qsizetype size_;
  qsizetype pos_ = 0;
  int line_ = 1;
  int lastItemLine_ = 0;
  QString error_;
};

// The common case inline: a number of the shape the program writes at the reader's place,
// followed by two blanks and the next number (a row goes on) or by CR LF (a row ends).
// Everything else, and the blanks and line ends before an item, take the general way.
bool TableReader::readItem(double* out) {
  if (size_ - pos_ >= 16) {
    const char* const first = bytes_ + pos_;
    double value = 0.0;
    if (const char* const number = number_shape::ParseCommonShape(first, &value)) {
      const bool rowGoesOn =
          number[0] == ' ' && number[1] == ' ' && number_shape::IsDecimalDigit(number[2]);
      const bool rowEnds = number[0] == '\r' && number[1] == '\n';
      if (rowGoesOn || rowEnds) {
        lastItemLine_ = line_;
        line_ += rowEnds ? 1 : 0;
        pos_ += 14;
        *out = value;
        return true;
      }
    }
  }
  return readItemSlowly(out);
}
