#include <QCoreApplication>
#include <QDir>
#include <iostream>

#include "cli/output_stream.h"
#include "cli/run_cli.h"
#include "files/atomic_file.h"

int main(int argc, char** argv) {
  HoldClosedStandardDescriptors();
  files::IgnoreFileSizeSignal();
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vestrel-cli"));
  // Standard output through a stream that keeps the reason of a failed write, so that the
  // command can say why not all it printed was written.
  DescriptorOutput standardOutput(1);
  std::ostream out(&standardOutput);
  return RunCli(QCoreApplication::arguments().mid(1), QDir::currentPath(), out, std::cerr);
}
