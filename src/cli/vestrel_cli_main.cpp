#include <QCoreApplication>
#include <QDir>
#include <iostream>

#include "cli/run_cli.h"
#include "files/atomic_file.h"

int main(int argc, char** argv) {
  files::IgnoreFileSizeSignal();
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vestrel-cli"));
  const int status =
      RunCli(QCoreApplication::arguments().mid(1), QDir::currentPath(), std::cout, std::cerr);
  std::cout.flush();
  return status;
}
