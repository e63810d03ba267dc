#pragma once

#include <gtest/gtest.h>

#include <string>

#include "calc/calculator_pages.hpp"
#include "chart/calculation_chart.hpp"
#include "console/console.hpp"
#include "console/failure.hpp"
#include "optics/failure.hpp"
#include "support/screen_dump.hpp"
#include "support/scripted_terminal.hpp"

namespace calc_test {

// A desk on a scripted terminal: the calculators run against it as the
// dispatch loop would run them.
struct DeskFixture : ::testing::Test {
  console::ScriptedTerminal terminal;
  console::Console console{terminal};
  optics::UnitsMode units = optics::UnitsMode::Metric;
  calc::CalculationContext context;
  chart::CalculationChart chart;
  calc::Desk desk{console, units, context, chart};

  // Runs a page until it returns or the script runs out; true when it was
  // still waiting for a key or a typed line.
  template <typename Page>
  bool waitsAfter(Page page) {
    try {
      page();
    } catch (const console::ProgramEnd&) {
      return true;
    }
    return false;
  }

  std::string row(int row) const { return testing_support::rowText(console.screen(), row); }
  std::string colours(int row) const { return testing_support::colourRow(console.screen(), row); }
};

}  // namespace calc_test
