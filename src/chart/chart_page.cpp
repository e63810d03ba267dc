#include <array>
#include <string_view>

#include "chart/chart_listing.hpp"
#include "chart/chart_pages.hpp"

namespace chart {

namespace {

constexpr std::array<std::string_view, 3> chartPageHints{
    "   Hit (D) to dump screen to printer (LPT1)",
    "   Hit (S) to Select a Path for the LENSES.DAT File",
    "   Hit (F) to copy screen to LENSES.DAT file",
};

}  // namespace

Next showChartPage(console::Console& console, const CalculationChart& chart) {
  console.clearScreen();
  console.writeLine();
  console.setColour(9);
  console.writeLine();
  console.writeLine(listingHeading[0]);
  console.writeLine(listingHeading[1]);
  console.setColour(12);
  console.writeLine(listingHeading[2]);
  console.setColour(11);
  for (int row = 1; row <= chart.listedRowCount(); ++row) {
    console.writePieces(filledRow(chartRowTemplate, chart.chartRow(row)));
  }
  console.setColour(12);
  console.writeLine();
  for (std::string_view hint : chartPageHints) console.writeLine(hint);
  console.setColour(10);
  console.writeLine();
  console.writeLine(spacebarHint);
  for (;;) {
    const console::KeyCode key = console.waitKey();
    if (key.isLetter('f')) return Next::Export;
    if (key.isLetter('s')) return Next::DirectoryPage;
    if (key.isLetter('d')) return Next::PrinterCopy;
    if (key.is(' ')) return Next::MainMenu;
  }
}

}  // namespace chart
