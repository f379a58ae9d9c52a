#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "data/material.h"
#include "data/table_set.h"
#include "equal_interval/equal_interval.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

// Loads a table of the family from the standard set of a TableDir in `dataFolder` into
// TableSet, as the working windows' OK does: the unrestricted Aluminum file or the restricted
// water file.
inline void LoadFamilyTable(const QString& dataFolder, TableFamily family) {
  const bool unrestricted = family == TableFamily::Unrestricted;
  LoadError error;
  ASSERT_TRUE(LoadMaterialTable(dataFolder, unrestricted ? "STP" : "RSC",
                                unrestricted ? "Aluminum.stp" : "Water, Liquid.rsc", &error))
      << error.message().toStdString();
  ASSERT_EQ(TableSet.columnsOwner,
            unrestricted ? ColumnsOwner::Unrestricted : ColumnsOwner::Restricted);
}

inline TableFamily OtherFamily(TableFamily family) {
  return family == TableFamily::Unrestricted ? TableFamily::Restricted : TableFamily::Unrestricted;
}

// The second exported column of the family.
inline const double* SecondColumn(TableFamily family) {
  return family == TableFamily::Unrestricted ? TableSet.radiative.data()
                                             : TableSet.restricted.data();
}

inline std::string FamilyParamName(const testing::TestParamInfo<TableFamily>& info) {
  return info.param == TableFamily::Unrestricted ? "Unrestricted" : "Restricted";
}
