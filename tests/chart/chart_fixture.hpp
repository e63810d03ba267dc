#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "chart/calculation_chart.hpp"

namespace chart_testing {

// A 25 mm lens on a 1/2 inch camera at 50 feet sees 12.8 by 9.6 feet.
inline void recordHalfInchAtFiftyFeet(chart::CalculationChart& chart) {
  chart.recordCalculation({0.5F, 25.0F, 50.0F, 12.8F, 9.6F, "feet"});
}
// A 50 mm lens on a 2/3 inch camera at 20 metres sees 3.52 by 2.64 metres.
inline void recordTwoThirdsInchAtTwentyMetres(chart::CalculationChart& chart) {
  chart.recordCalculation({0.666667F, 50.0F, 20.0F, 3.52F, 2.64F, "metres"});
}

// A chart with n results; result i has a lens of i mm, so rows tell apart.
inline chart::CalculationChart chartWith(int results) {
  chart::CalculationChart chart;
  for (int i = 1; i <= results; ++i) {
    chart.recordCalculation({0.5F, static_cast<float>(i), 10.0F, 2.0F, 1.5F, "feet"});
  }
  return chart;
}

inline std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace chart_testing
