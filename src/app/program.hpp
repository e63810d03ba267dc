#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string_view>

#include "app/command_interpreter.hpp"
#include "calc/calculation_context.hpp"
#include "chart/calculation_chart.hpp"
#include "console/console.hpp"
#include "optics/units.hpp"
#include "printer/printer_port.hpp"

namespace app {

// What the program uses of the world outside the terminal.
struct Services {
  CommandInterpreter& commandInterpreter;
  std::function<std::unique_ptr<printer::PrinterPort>()> openPrinter;
  // Told of an exception that is none of the program's run-time failures: a
  // fault in the program itself. The operator still sees only the error
  // page; the tests make it fail.
  std::function<void(const std::exception&)> reportProgrammingError{};
};

// The state that lives for the whole run and survives every failure.
struct Session {
  console::Console& console;
  Services& services;
  optics::UnitsMode units = optics::UnitsMode::Metric;  // set before the menu is first shown
  calc::CalculationContext context{};
  chart::CalculationChart chart{};
};

// How a run ended.
enum class Ending {
  Cleared,     // p on the main menu, Q on the welcome screen
  QuitScreen,  // the quit screen stays on the terminal
};

// The whole program after start-up: the first page, then one loop that
// dispatches every page and recovers from every run-time failure.
// ProgramEnd (end of input, a signal) passes through to the caller.
Ending runProgram(Session& session, std::string_view commandTail);

}  // namespace app
