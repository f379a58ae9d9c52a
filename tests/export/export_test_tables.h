#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "data/loaders.h"
#include "data/table_set.h"
#include "export/equal_interval.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

// Loads a table of the family from the standard set of a TableDir in `dataFolder` into
// TableSet, as the working windows' OK does: the unrestricted Aluminum file or the restricted
// water file.
inline void LoadFamilyTable(const QString& dataFolder, ExportFamily family) {
  LoadError error;
  if (family == ExportFamily::Unrestricted) {
    ASSERT_TRUE(ReadUnrestrictedHeader(dataFolder, QStringLiteral("STP"),
                                       QStringLiteral("Aluminum.stp"), &error))
        << error.message().toStdString();
    ASSERT_TRUE(LoadUnrestrictedTable(dataFolder, &error)) << error.message().toStdString();
    ASSERT_EQ(TableSet.columnsOwner, ColumnsOwner::Unrestricted);
  } else {
    if (!TableSet.airLoaded) {
      ASSERT_TRUE(LoadAirReference(dataFolder, &error)) << error.message().toStdString();
    }
    TableSet.CurrentDataFile = QStringLiteral("RSC/Water, Liquid.rsc");
    ASSERT_TRUE(LoadRestrictedTable(dataFolder, nullptr, &error)) << error.message().toStdString();
    ASSERT_EQ(TableSet.columnsOwner, ColumnsOwner::Restricted);
  }
}

inline ExportFamily OtherFamily(ExportFamily family) {
  return family == ExportFamily::Unrestricted ? ExportFamily::Restricted
                                              : ExportFamily::Unrestricted;
}

// The second exported column of the family.
inline const double* SecondColumn(ExportFamily family) {
  return family == ExportFamily::Unrestricted ? TableSet.radiative.data()
                                              : TableSet.restricted.data();
}

inline std::string FamilyName(const testing::TestParamInfo<ExportFamily>& info) {
  return info.param == ExportFamily::Unrestricted ? "Unrestricted" : "Restricted";
}
