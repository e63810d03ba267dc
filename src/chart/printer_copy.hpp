#pragma once

#include "chart/calculation_chart.hpp"
#include "console/console.hpp"
#include "printer/printer_port.hpp"

namespace chart {

// Prints the listing line by line, each line to the printer first; then waits
// for Space. Returns to the main menu. The printer is opened once the screen
// has been cleared, so a printer that cannot be used shows the cleared screen.
void printChart(console::Console& console, const CalculationChart& chart,
                const printer::OpenPrinter& openPrinter);

}  // namespace chart
