/*
 * Draws the recorded results as a table and reports which step the user chose. Printing, exporting
 * and choosing a directory are not done here: the page returns a Next value and leaves the action
 * to its caller. The chart is only read.
 */
#include "chart/chart_page.hpp"

#include <array>
#include <string_view>

#include "chart/chart_listing.hpp"
#include "console/key_choice.hpp"
#include "format/result_lines.hpp"

namespace chart {

namespace {

constexpr std::array<std::string_view, 3> chartPageHints{
    "   Hit (D) to dump screen to printer (LPT1)",
    "   Hit (S) to Select a Path for the LENSES.DAT File",
    "   Hit (F) to copy screen to LENSES.DAT file",
};

// These keys must match the letters in chartPageHints and the Spacebar hint.
constexpr std::array<console::KeyChoice<Next>, 4> chartPageKeys{{
    {'f', Next::Export},
    {'s', Next::DirectoryPage},
    {'d', Next::PrinterCopy},
    {' ', Next::MainMenu},
}};

}  // namespace

Next showChartPage(console::Console& console, const CalculationChart& chart) {
  console.clearScreen();
  console.writeLine();
  console.setColour(console::LightBlue);
  console.writeLine();
  console.writeLine(listingHeading[0]);
  console.writeLine(listingHeading[1]);
  console.setColour(console::LightRed);
  console.writeLine(listingHeading[2]);
  console.setColour(console::LightCyan);
  // The count is at least 1, so an empty chart still shows one row. Rows appear by position, not
  // by age: the 16th result overwrites row 1 and is listed first.
  for (int row = 1; row <= chart.listedRowCount(); ++row) {
    console.writePieces(filledRow(format::chartRowLine, chart.chartRow(row)));
  }
  console.setColour(console::LightRed);
  console.writeLine();
  for (std::string_view hint : chartPageHints) console.writeLine(hint);
  console.setColour(console::LightGreen);
  console.writeLine();
  console.writeLine(spacebarHint);
  return console::waitForChoice(console, chartPageKeys);
}

}  // namespace chart
