#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <sstream>
#include <string>

#include "cli/run_cli.h"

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
