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

  // What a case of the field result page should show and record.
  struct FieldResultFigures {
    optics::UnitsMode units;
    const char* lensLine;
    const char* areaLine;
    float formatInches, distance, distanceMm, lensMm, fieldWidth, fieldHeight;
  };

  // The field result page as both calculators that end on it leave it: the
  // lens and area lines from lensRow on, the hints below them in their
  // colours, one chart row and the shared calculation.
  void expectFieldResult(int lensRow, const FieldResultFigures& c) const {
    EXPECT_EQ(row(lensRow), c.lensLine);
    EXPECT_EQ(row(lensRow + 2), c.areaLine);
    EXPECT_EQ(row(lensRow + 5), "           (D)epth of Field is available");
    EXPECT_EQ(row(lensRow + 6), "           (M)onitor View is available");
    EXPECT_EQ(row(lensRow + 8), "           Hit Spacebar to continue");
    EXPECT_EQ(colours(lensRow).back(), 'b');
    EXPECT_EQ(colours(lensRow + 2).back(), 'b');
    EXPECT_EQ(colours(lensRow + 5).back(), '9');
    EXPECT_EQ(colours(lensRow + 8).back(), 'c');

    ASSERT_EQ(chart.listedRowCount(), 1);
    const chart::ChartRow& recorded = chart.chartRow(1);
    EXPECT_EQ(recorded.formatInches, c.formatInches);
    EXPECT_EQ(recorded.lensMm, c.lensMm);
    EXPECT_EQ(recorded.distance, c.distance);
    EXPECT_FLOAT_EQ(recorded.fieldWidth, c.fieldWidth);
    EXPECT_FLOAT_EQ(recorded.fieldHeight, c.fieldHeight);
    EXPECT_EQ(recorded.unitWord, optics::unitWord(c.units));

    EXPECT_EQ(context.unitWord, optics::unitWord(c.units));
    EXPECT_EQ(context.distance, c.distance);
    EXPECT_EQ(context.distanceMm, c.distanceMm);
    EXPECT_EQ(context.lensMm, c.lensMm);
    EXPECT_EQ(context.fieldWidth, recorded.fieldWidth);
    EXPECT_EQ(context.fieldHeight, recorded.fieldHeight);
  }
};

}  // namespace calc_test
