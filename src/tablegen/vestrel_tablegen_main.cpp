/*
 * Passes the program's arguments to the table generator's command line, writing to standard output
 * and error, and returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "tablegen/command_line.h"

int main(int argc, char** argv) {
  files::IgnoreFileSizeSignal();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tablegen::RunCommandLine(args, std::cout, std::cerr);
}
