#include "chart/calculation_chart.hpp"

#include <algorithm>
#include <utility>

namespace chart {

void CalculationChart::recordCalculation(ChartRow row) {
  rows_[static_cast<std::size_t>(nextChartRow_ - 1)] = std::move(row);
  nextChartRow_ = nextChartRow_ == chartRows ? 1 : nextChartRow_ + 1;
}

const ChartRow& CalculationChart::chartRow(int row) const {
  return rows_[static_cast<std::size_t>(std::clamp(row, 1, chartRows) - 1)];
}

int CalculationChart::listedRowCount() const {
  // Row 1 is listed even when empty; a row is filled when it has a format.
  int count = 1;
  while (count < chartRows && chartRow(count + 1).formatInches != 0) ++count;
  return count;
}

}  // namespace chart
