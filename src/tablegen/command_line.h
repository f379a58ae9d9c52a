// The command line of vestrel-tablegen, callable in-process.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace tablegen {

// Runs the program with the arguments after the program name. Reports on `out`, errors on
// `err`. Returns 0 on success, 1 when generation failed, 2 for a usage error.
int RunCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// The usage text.
std::string UsageText();

}  // namespace tablegen
