#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "tablegen/cli.h"

int main(int argc, char** argv) {
  // A write beyond the file-size limit (ulimit -f) then fails with "File too large" and is
  // reported, instead of SIGXFSZ ending the program half-way.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tablegen::RunCommandLine(args, std::cout, std::cerr);
}
