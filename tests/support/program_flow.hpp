#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_interpreter.hpp"
#include "app/program.hpp"
#include "console/console.hpp"
#include "console/failure.hpp"
#include "printer/printer_port.hpp"
#include "support/screen_dump.hpp"
#include "support/scripted_terminal.hpp"

namespace testing_support {

// An interpreter that counts its runs and keeps what the screen held when
// it was started, or fails to start.
struct InterpreterDouble : app::CommandInterpreter {
  int runs = 0;
  bool failToStart = false;
  int keptRows = 0;
  console::Screen screenAtStart;
  void run(console::Console& console, int rows) override {
    ++runs;
    keptRows = rows;
    screenAtStart = console.screen();
    if (failToStart) throw app::ShellFailure("cannot start");
  }
};

// A printer that keeps what it was sent.
struct PrinterDouble : printer::PrinterPort {
  std::string* bytes;
  explicit PrinterDouble(std::string* into) : bytes(into) {}
  void send(std::string_view data) override { bytes->append(data); }
  void finish() override {}
};

// The whole program on the scripted terminal.
struct ProgramFlow {
  console::ScriptedTerminal terminal;
  console::Console console{terminal};
  InterpreterDouble interpreter;
  std::string printed;
  app::Services services{interpreter, [this] { return std::make_unique<PrinterDouble>(&printed); },
                         // The error page must not hide a fault of the program.
                         [](const std::exception& fault) {
                           ADD_FAILURE() << "a programming error ended on the error page: " << fault.what();
                         }};
  app::Session session{console, services};

  // Runs until the program ends or the script runs out; empty when the
  // script ran out (the program was still waiting).
  std::optional<app::Ending> run(const std::string& tail = "") {
    try {
      return app::runProgram(session, tail);
    } catch (const console::ProgramEnd&) {
      return std::nullopt;
    }
  }
  const console::Screen& screen() const { return terminal.presented(); }
};

// The main menu is up: its prompt inside the box on row 19.
inline bool showsMenu(const console::Screen& screen) {
  return rowText(screen, 19).starts_with("   |                       Enter your Selection (H for Help):");
}

}  // namespace testing_support
