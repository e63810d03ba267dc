#include <cstdio>
#include <exception>
#include <string>

#include "app/command_interpreter.hpp"
#include "app/command_tail.hpp"
#include "app/program.hpp"
#include "console/console.hpp"
#include "console/failure.hpp"
#include "console/ncurses/ncurses_terminal.hpp"
#include "printer/printer_port.hpp"
#include "sys/run_end.hpp"
#include "sys/signal_action.hpp"

int main(int argc, char** argv) {
  // Before anything can depend on what the parent left behind.
  sys::setProgramSignalDispositions();
  const std::string tail = app::commandTail(argc, argv);
  try {
    console::NcursesTerminal terminal;
    console::Console console(terminal);
    auto interpreter = app::systemCommandInterpreter();
    app::Services services{*interpreter, printer::openConfiguredPrinter};
    try {
      app::Session session{console, services};
      app::runProgram(session, tail);
      // The last page stays on the terminal: the quit screen, or the cleared
      // screen that p and the welcome screen's Q leave.
      terminal.keepPageAtEnd(console.screen());
    } catch (const console::ProgramEnd& end) {
      return end.reason == console::ProgramEnd::Reason::Signal ? 128 + end.signal : 0;
    }
  } catch (const std::exception& failure) {
    // Only start-up can get here (no terminal); the terminal is restored by now.
    (void)std::fprintf(stderr, "teleopt: %s\n", failure.what());
    return 1;
  }
  return 0;
}
