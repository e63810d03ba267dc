#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "chart/calculation_chart.hpp"

namespace chart {

// The listing that the chart page and the printer copy share.
constexpr std::array<std::string_view, 3> listingHeading{
    "    Image      Lens      Distance         Field of View       Units",
    "    Format     Size      To Object       Width      Height",
    "    ------     ----      ---------       -----      ------    ----- ",
};

constexpr std::string_view spacebarHint = "           Hit Spacebar to continue ";

// A row template filled with the fields of one row, in column order.
std::vector<std::string> filledRow(std::string_view rowTemplate, const ChartRow& row);

}  // namespace chart
