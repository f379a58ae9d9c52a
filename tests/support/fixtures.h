#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "data/table_set.h"

// Small synthetic table files for the tests, on the 97-energy grid of the program
// (0.001 MeV to 1000 MeV, 16 energies a decade). Values are smooth positive functions of E
// times a scale, so that two materials can be told apart.
std::vector<double> FixtureEnergies();  // index 0 unused, rows 1 to 97

double FixtureCollision(double E, double scale = 1.0);
double FixtureRadiative(double E, double scale = 1.0);
double FixtureTotal(double E, double scale = 1.0);
double FixtureCsdaRange(double E, double scale = 1.0);
double FixtureYield(double E, double scale = 1.0);
double FixtureRestricted(double E, double scale = 1.0);

// An unrestricted table file: title line, two free lines, density and I, six free lines,
// 16 rows of 5 items and 81 rows of 7 items, CR LF line ends.
QByteArray UnrestrictedFixture(const QString& title, double density, double meanExcitation,
                               double scale = 1.0);
// A restricted table file on rows 17 to 97 of the grid (0.01 to 1000 MeV), in the element
// layout (9 header lines, trailer "10, name, 0") or the compound layout (4 header lines,
// one trailing item).
QByteArray RestrictedFixture(bool elementLayout, double scale = 1.0,
                             const QString& name = QStringLiteral("FIXTURE"));

// A temporary folder that holds the four table folders STP, STC, RST, RSC (empty at first).
// The code under test is given its path; the working directory is never changed.
class TableDir {
 public:
  TableDir();
  QString path() const { return dir_.path(); }
  void write(const QString& relativePath, const QByteArray& bytes);
  void remove(const QString& relativePath);
  // Writes a standard set: STP/Aluminum.stp, STP/Lead.stp, STC/Water, Liquid.stc,
  // STC/Air.stc, RST/Aluminum.rst, RSC/Air.rsc, RSC/Water, Liquid.rsc.
  void writeStandardSet();

 private:
  QTemporaryDir dir_;
};

// TableSet lives for the whole process, as in the program. A test that works on it holds one
// guard: TableSet is emptied when the guard is made, and gets back what it held before when the
// guard goes, so that no test sees what another left behind.
class TableSetGuard {
 public:
  TableSetGuard() : saved_(std::make_unique<TableSetRecord>(TableSet)) { TableSet = {}; }
  ~TableSetGuard() { TableSet = *saved_; }
  TableSetGuard(const TableSetGuard&) = delete;
  TableSetGuard& operator=(const TableSetGuard&) = delete;

 private:
  std::unique_ptr<TableSetRecord> saved_;  // large: kept off the stack
};
