#pragma once

#include "chart/calculation_chart.hpp"

namespace chart {

// F on the chart page: writes the export file into the directory that
// lensdir.cfg names; the chart page follows.
void exportChart(const CalculationChart& chart);

}  // namespace chart
