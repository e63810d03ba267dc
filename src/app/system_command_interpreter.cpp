#include <signal.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/command_interpreter.hpp"
#include "console/terminal.hpp"
#include "sys/child_process.hpp"
#include "sys/run_end.hpp"
#include "sys/signal_action.hpp"
#include "sys/system_failure.hpp"

namespace app {

namespace {

// COMSPEC where it is set, as on the program's home platform; otherwise the
// user's own shell. An empty setting counts as none.
std::string interpreterPath() {
  for (const char* variable : {"COMSPEC", "SHELL"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "/bin/sh";
}

// The terminal goes to the interpreter in its normal modes, with the shell
// screen's header shown above it, and comes back however the run ends.
class TerminalLent {
 public:
  TerminalLent(console::Console& console, int keptRows) : console_(console) {
    console_.present();
    console_.terminal().suspend(keptRows);
  }
  TerminalLent(const TerminalLent&) = delete;
  TerminalLent& operator=(const TerminalLent&) = delete;
  ~TerminalLent() {
    if (!lent_) return;
    try {
      console_.terminal().resume(console_.screen());
    } catch (...) {
      // Already unwinding from the failure that matters.
    }
  }
  void giveBack() {
    lent_ = false;
    console_.terminal().resume(console_.screen());
  }

 private:
  console::Console& console_;
  bool lent_ = true;
};

class SystemCommandInterpreter final : public CommandInterpreter {
 public:
  void run(console::Console& console, int keptRows) override {
    const std::string path = interpreterPath();
    const std::string name = path.substr(path.find_last_of('/') + 1);

    TerminalLent lent(console, keptRows);
    // Ctrl-C and Ctrl-\ typed at the interpreter are meant for it, not for us.
    const sys::ScopedSignalAction interruptIgnored(SIGINT, SIG_IGN);
    const sys::ScopedSignalAction quitIgnored(SIGQUIT, SIG_IGN);
    try {
      // In the terminal's foreground, where it is ours to lend, so that
      // Ctrl-C and Ctrl-Z go to the interpreter alone.
      sys::ChildProcess interpreter(path, {name}, sys::ChildOptions{.foreground = true});
      // Whatever its exit status. A run that ends meanwhile ends it too.
      if (!interpreter.waitForEnd(sys::runEndDescriptors())) {
        interpreter.end();
        throw sys::endOfRun();
      }
    } catch (const sys::SystemFailure& failure) {
      throw ShellFailure(failure.what());
    }
    lent.giveBack();
  }
};

}  // namespace

std::unique_ptr<CommandInterpreter> systemCommandInterpreter() {
  return std::make_unique<SystemCommandInterpreter>();
}

}  // namespace app
