#pragma once

#include <array>
#include <string>

namespace chart {

constexpr int chartRows = 15;

// One recorded result, in the chart's own copy.
struct ChartRow {
  float formatInches = 0;
  float lensMm = 0;
  float distance = 0;
  float fieldWidth = 0;
  float fieldHeight = 0;
  std::string unitWord;
};

// The last 15 results, filled as a ring. It keeps copies of what it records.
class CalculationChart {
 public:
  void recordCalculation(ChartRow row);
  // Row 1 to 15.
  const ChartRow& chartRow(int row) const;
  // How many rows a listing shows, from row 1: at least 1, at most 15.
  int listedRowCount() const;
  int nextChartRow() const { return nextChartRow_; }

 private:
  std::array<ChartRow, chartRows> rows_{};
  int nextChartRow_ = 1;
};

}  // namespace chart
