#include <unistd.h>

#include <string>

#include "cli/io/byte_io.hpp"
#include "cli/program.hpp"
#include "sys/signal_action.hpp"

int main(int argc, char** argv) {
  // A picture past the file-size limit is then a failed write, with a message.
  sys::setProgramSignalDispositions();
  cli::FdSource standardInput(STDIN_FILENO);
  cli::FdSink standardOutput(STDOUT_FILENO, "standard output");
  cli::FdSink standardError(STDERR_FILENO, "standard error");
  standardOutput.widenPipe();
  return cli::runProgram(argc, argv, standardInput, standardOutput, standardError);
}
