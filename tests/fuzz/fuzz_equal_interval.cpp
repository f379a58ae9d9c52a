// The equal-interval computation fed from arbitrary texts in the three energy boxes, on a
// real unrestricted or restricted table. It either refuses with a message and leaves
// TableSet as it was, or gives rows whose energies and values are finite and positive,
// listed and written without a NaN or an infinity.

#include <cmath>
#include <cstdint>

#include "equal_interval/equal_interval.h"
#include "equal_interval/export_record.h"
#include "fuzz/fuzz_support.h"
#include "numbers/numbers_qt.h"

namespace {

const TableSetRecord& RestrictedTableSet() {
  static const TableSetRecord loaded = [] {
    TableSet = fuzz::LoadedTableSet();
    LoadError error;
    FUZZ_CHECK(LoadMaterialTable(fuzz::DataFolder(), "RSC", "Water, Liquid.rsc", &error));
    return TableSet;
  }();
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const TableFamily family = (data[0] & 1) ? TableFamily::Restricted : TableFamily::Unrestricted;
  const bool restrictedColumns = (data[0] & 2) != 0;
  const QStringList texts =
      QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1))
          .split(QLatin1Char('\n'));
  const EnergyBoxes boxes{texts.value(0), texts.value(1), texts.value(2)};

  const TableSetRecord& before = restrictedColumns ? RestrictedTableSet() : fuzz::LoadedTableSet();
  TableSet = before;
  EqualIntervalTable table;
  QString refusal;
  if (!ComputeExportTable(family, boxes, &table, &refusal)) {
    FUZZ_CHECK(!refusal.trimmed().isEmpty());
    FUZZ_CHECK(fuzz::SameTableSet(TableSet, before));
    return 0;
  }
  FUZZ_CHECK(restrictedColumns == (family == TableFamily::Restricted));
  FUZZ_CHECK(table.lastRow >= -1 && table.lastRow <= kMaxExportRow);
  FUZZ_CHECK(static_cast<int>(table.energy.size()) == table.lastRow + 1);
  FUZZ_CHECK(!table.capped || (table.lastRow == kMaxExportRow &&
                               fuzz::FinitePositive(LeadingNumber(table.endText))));
  const double step = LeadingNumber(boxes.interval);
  FUZZ_CHECK(step != 0.0 && std::isfinite(step));
  const double lastTabulated =
      TableSet.energy[family == TableFamily::Unrestricted ? kUnrestrictedRows : kRestrictedRows];
  for (int i = 0; i <= table.lastRow; ++i) {
    FUZZ_CHECK(fuzz::FinitePositive(table.energy[i]) && table.energy[i] <= lastTabulated);
    // Rising with a positive interval, falling with a negative one.
    FUZZ_CHECK(i == 0 || (step > 0.0 ? table.energy[i] >= table.energy[i - 1]
                                     : table.energy[i] <= table.energy[i - 1]));
    FUZZ_CHECK(fuzz::FinitePositive(TableSet.exportTable[i][0]));
    FUZZ_CHECK(fuzz::FinitePositive(TableSet.exportTable[i][1]));
  }
  const QStringList lines = ExportListLines(table);
  FUZZ_CHECK(lines.size() == table.lastRow + 1);
  const QByteArray csv = ExportCsvBytes(family, table);
  FUZZ_CHECK(csv.count("\r\n") == table.lastRow + 2);
  const QByteArray lower = csv.toLower();
  FUZZ_CHECK(!lower.contains("nan") && !lower.contains("inf"));
  for (char c : csv) FUZZ_CHECK(static_cast<unsigned char>(c) < 128);
  return 0;
}
