#pragma once

#include <memory>
#include <stdexcept>

#include "console/console.hpp"

namespace app {

// The command interpreter cannot be started.
class ShellFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The operating system's command interpreter, run in the program's terminal.
class CommandInterpreter {
 public:
  virtual ~CommandInterpreter() = default;
  // Runs it interactively below the rows kept on screen and waits for it to
  // end. Throws ShellFailure when it cannot be started.
  virtual void run(console::Console& console, int keptRows) = 0;
};

// The program named by COMSPEC, else SHELL, else /bin/sh.
std::unique_ptr<CommandInterpreter> systemCommandInterpreter();

}  // namespace app
