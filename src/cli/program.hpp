#pragma once

#include "cli/io/byte_io.hpp"

namespace cli {

// Exit status of a command line that cannot be run: an unknown option, a
// required option missing, a batch that cannot be opened.
inline constexpr int usageError = 2;

// teleopt-calc with its arguments (argv[0] first): parses them, runs the
// case or the batch and returns the exit status.
int runProgram(int argc, const char* const* argv, ByteSource& standardInput, ByteSink& standardOutput,
               ByteSink& standardError);

}  // namespace cli
