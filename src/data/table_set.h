#pragma once

#include <QString>
#include <array>

#include "data/vocabulary.h"

// The rows of the two table families are counted in data/vocabulary.h; row 0 of every column
// exists and is unused. The equal-interval table of the export dialogs has rows 0 to 5000.
inline constexpr int kExportRows = 5001;

// Which window's table the shared energy and collision columns hold at the moment.
enum class ColumnsOwner { None, Unrestricted, Restricted };

// The one record shared by all windows. Columns are written only by the loaders (whole
// tables at a time, never half) and read by everyone.
struct TableSetRecord {
  QString CurrentDataFile;  // "STP/Aluminum.stp" etc.; "" = nothing selected
  QString MaterialName;
  double density = 0.0;               // g/cm3
  double meanExcitationEnergy = 0.0;  // eV

  std::array<double, kUnrestrictedRows + 1> energy{};     // MeV, strictly rising
  std::array<double, kUnrestrictedRows + 1> collision{};  // MeV cm2/g
  std::array<double, kUnrestrictedRows + 1> radiative{};
  std::array<double, kUnrestrictedRows + 1> total{};
  std::array<double, kUnrestrictedRows + 1> csdaRange{};       // g/cm2, 0 before kFirstCsdaRow
  std::array<double, kUnrestrictedRows + 1> radiationYield{};  // 0 before kFirstCsdaRow
  std::array<QString, kUnrestrictedRows + 1> listRowText;

  std::array<double, kRestrictedRows + 1> restricted{};     // cut-off 10 keV
  std::array<double, kRestrictedRows + 1> airRestricted{};  // air reference
  std::array<double, kRestrictedRows + 1> ratioToAir{};     // restricted / airRestricted

  int compoundSelected = 0;
  std::array<int, 3> chartFlags{};  // elements 1 and 2 are used

  std::array<std::array<double, 2>, kExportRows> exportTable{};

  // Which window loaded the columns last: a window only evaluates, exports or reads off
  // the columns while they still hold its own table.
  ColumnsOwner columnsOwner = ColumnsOwner::None;
  // True once an air reference has been read successfully.
  bool airLoaded = false;
};

extern TableSetRecord TableSet;
