#include <unistd.h>

#include "cli/batch/byte_io.hpp"
#include "cli/program.hpp"

int main(int argc, char** argv) {
  cli::FdSource standardInput(STDIN_FILENO);
  cli::FdSink standardOutput(STDOUT_FILENO, "standard output");
  cli::FdSink standardError(STDERR_FILENO, "standard error");
  standardOutput.widenPipe();
  return cli::runProgram(argc, argv, standardInput, standardOutput, standardError);
}
