#pragma once

#include "chart/calculation_chart.hpp"
#include "console/console.hpp"

namespace chart {

// Where the chart page hands over.
enum class Next { MainMenu, DirectoryPage, PrinterCopy, Export };

Next showChartPage(console::Console& console, const CalculationChart& chart);

}  // namespace chart
