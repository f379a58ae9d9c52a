#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <sstream>
#include <string>

#include "cli/run_cli.h"
#include "support/fixtures.h"

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// vestrel-cli run in this process as if started in `workingDir`.
inline CliRun Cli(const QString& workingDir, const QStringList& args) {
  std::ostringstream out, err;
  CliRun run;
  run.status = RunCli(args, workingDir, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

// The command-line tests on the standard set of tables (support/fixtures.h).
class VestrelCli : public ::testing::Test {
 protected:
  void SetUp() override { tables.writeStandardSet(); }
  // vestrel-cli as if started in the fixture's table folder.
  CliRun Cli(const QStringList& args) const { return ::Cli(tables.path(), args); }
  TableDir tables;
};
