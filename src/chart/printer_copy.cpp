#include "chart/printer_copy.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_listing.hpp"
#include "console/key_choice.hpp"
#include "format/result_lines.hpp"

namespace chart {

namespace {

// One listing line, to the printer first and then to the screen. The screen
// is shown before each line goes out, so a printer that does not answer
// leaves the copy so far in view.
void copyLine(console::Console& console, printer::PrinterPort& printer,
              const std::vector<std::string>& pieces) {
  console.present();
  printer::printLine(printer, pieces);
  console.writePieces(pieces);
}

void copyLine(console::Console& console, printer::PrinterPort& printer, std::string_view text) {
  copyLine(console, printer, std::vector<std::string>{std::string(text)});
}

}  // namespace

void printChart(console::Console& console, const CalculationChart& chart,
                const printer::OpenPrinter& openPrinter) {
  console.clearScreen();
  console.present();
  const std::unique_ptr<printer::PrinterPort> port = openPrinter();
  copyLine(console, *port, "");
  console.setColour(console::LightBlue);
  copyLine(console, *port, "");
  copyLine(console, *port, listingHeading[0]);
  copyLine(console, *port, listingHeading[1]);
  console.setColour(console::LightRed);
  copyLine(console, *port, listingHeading[2]);
  console.setColour(console::LightCyan);
  for (int row = 1; row <= chart.listedRowCount(); ++row) {
    copyLine(console, *port, filledRow(format::chartRowLine, chart.chartRow(row)));
  }
  console.present();
  printLine(*port, {});
  port->finish();
  console.setColour(console::LightGreen);
  console.writeLine();
  console.writeLine(spacebarHint);
  console::waitForSpace(console);
}

}  // namespace chart
