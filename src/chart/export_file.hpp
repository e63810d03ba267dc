#pragma once

#include <string>
#include <string_view>

#include "chart/calculation_chart.hpp"

namespace chart {

// The export file's name after the export directory, which is its front as
// typed: no separator is put in between.
constexpr std::string_view exportFileName = "lenses.dat";

// The export file, byte for byte: an empty line, the heading and one line a
// listed row, each ended by CR LF. Nothing but the chart goes into it.
std::string exportFileBytes(const CalculationChart& chart);

}  // namespace chart
