#pragma once

#include <QByteArray>
#include <QString>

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
  bool readItem(double* out);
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
  bool fail(const QString& what);

  QByteArray data_;
  const char* bytes_;  // data_'s bytes
  qsizetype size_;
  qsizetype pos_ = 0;
  int line_ = 1;
  int lastItemLine_ = 0;
  QString error_;
};
