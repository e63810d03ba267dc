#pragma once

#include "chart/calculation_chart.hpp"
#include "chart/printer_port.hpp"
#include "console/console.hpp"

namespace chart {

// Where the chart page hands over.
enum class Next { MainMenu, ChartPage, DirectoryPage, PrinterCopy, Export };

Next showChartPage(console::Console& console, const CalculationChart& chart);
// Prints the listing line by line, each line to the printer first; then waits
// for Space. Returns to the main menu. The printer is opened once the screen
// has been cleared, so a printer that cannot be used shows the cleared screen.
void printChart(console::Console& console, const CalculationChart& chart, const OpenPrinter& openPrinter);
// Asks for the export directory and keeps it in lensdir.cfg. Returns to the
// main menu.
void askExportDirectory(console::Console& console);
// Writes the listing to the export file; the chart page follows.
void exportChart(const CalculationChart& chart);

}  // namespace chart
