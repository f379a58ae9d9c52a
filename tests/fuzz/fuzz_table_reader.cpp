// The reading primitives over arbitrary bytes: every call ends, each success hands back a
// sane value, and the reader always moves on, so that reading to the end terminates.

#include <cstdint>

#include "data/table_reader.h"
#include "fuzz/fuzz_support.h"

namespace {

// Calls op until it fails or the reader is at the end; a call that succeeds without the
// reader ending must not be repeated forever.
template <typename Op>
void ReadAll(const QByteArray& bytes, Op op) {
  TableReader reader(bytes);
  const int maxLine = bytes.count('\n') + 1;
  for (qsizetype calls = 0; !reader.atEnd(); ++calls) {
    FUZZ_CHECK(calls <= bytes.size() + 1);  // every successful call consumes something
    const int lineBefore = reader.line();
    if (!op(reader)) {
      FUZZ_CHECK(!reader.error().isEmpty());
      break;
    }
    FUZZ_CHECK(reader.line() >= lineBefore);
    FUZZ_CHECK(reader.line() <= maxLine);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  ReadAll(bytes, [](TableReader& r) {
    const int before = r.line();
    QString line;
    if (!r.readLine(&line)) return false;
    FUZZ_CHECK(!line.contains(QLatin1Char('\n')));
    FUZZ_CHECK(r.line() == before || r.line() == before + 1);
    return true;
  });

  ReadAll(bytes, [](TableReader& r) {
    double value = -1.0;
    if (!r.readItem(&value)) {
      FUZZ_CHECK(value == -1.0);  // a refused item writes nothing
      return false;
    }
    FUZZ_CHECK(std::isfinite(value));
    FUZZ_CHECK(r.lastItemLine() >= 1 && r.lastItemLine() <= r.line());
    return true;
  });

  ReadAll(bytes, [](TableReader& r) {
    QString text;
    if (!r.readTextItem(&text)) return false;
    FUZZ_CHECK(!text.contains(QLatin1Char(',')));
    FUZZ_CHECK(text == text.trimmed());
    return true;
  });

  // The mix that the loaders use, in a pattern chosen by the first byte.
  if (size > 0) {
    const unsigned pattern = data[0];
    int step = 0;
    ReadAll(bytes, [&](TableReader& r) {
      const unsigned op = (pattern >> (2 * (step++ % 4))) & 3u;
      QString text;
      double value = 0.0;
      if (op == 0) return r.readLine(&text);
      if (op == 3) return r.readTextItem(&text);
      if (!r.readItem(&value)) return false;
      FUZZ_CHECK(std::isfinite(value));
      return true;
    });
  }
  return 0;
}
