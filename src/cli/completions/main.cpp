// teleopt-completions SHELL: the completion script of teleopt-calc for bash,
// zsh or fish, made at build time from the program's own tables.
#include <iostream>

#include "cli/commands/commands.hpp"
#include "cli/completions.hpp"

int main(int argc, char** argv) {
  const std::optional<cli::Shell> shell = argc == 2 ? cli::shellNamed(argv[1]) : std::nullopt;
  if (!shell) {
    std::cerr << "usage: teleopt-completions bash|zsh|fish\n";
    return 2;
  }
  std::cout << cli::completionScript(*shell, cli::makeCommands());
  return std::cout.flush() ? 0 : 1;
}
