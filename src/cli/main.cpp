#include <unistd.h>

#include "cli/batch/byte_io.hpp"
#include "cli/program.hpp"

int main(int argc, char** argv) {
  cli::FdSource standardInput(STDIN_FILENO);
  cli::FdSink standardOutput(STDOUT_FILENO);
  cli::FdSink standardError(STDERR_FILENO);
  return cli::runProgram(argc, argv, standardInput, standardOutput, standardError);
}
