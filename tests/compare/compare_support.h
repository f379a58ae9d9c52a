#pragma once

// What the Compare window's tests share: the committed tables and the generator's input data,
// the materials made ready from them, and the CSV file as the table writer would write its
// numbers.

#include <QByteArray>
#include <QString>
#include <vector>

#include "compare/catalogue.h"
#include "compare/curves.h"

inline const QString kTables = QStringLiteral(VESTREL_TABLES_DIR);
inline const QString kInput = QStringLiteral(VESTREL_ESTAR_INPUT_DIR);

// The catalogue of the committed tables (read once).
MaterialCatalogue& Catalogue();
// The material `name` names, made ready; the test fails (and an empty material comes back) when
// it cannot be.
ComparedMaterial Prepared(const QString& name);

// The CSV file of the curves of `materials` at the settings, its numbers written by the table
// writer (tablegen::FormatNumber, seven significant digits) from values computed here with the
// generator's functions: the energy column, each material's value (or its ratio to the
// reference, the values taken to seven digits first, with six decimals), "no data" for none.
QByteArray ExpectedCsv(const std::vector<ComparedMaterial>& materials,
                       const CompareSettings& settings);
