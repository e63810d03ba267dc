#include "chart/chart_export.hpp"

#include <string>

#include "chart/chart_files.hpp"
#include "chart/export_directory.hpp"
#include "chart/export_file.hpp"

namespace chart {

void exportChart(const CalculationChart& chart) {
  // Read afresh every time: another run may have chosen another directory.
  const std::string directory = loadExportDirectory();
  replaceFile(directory + std::string(exportFileName), exportFileBytes(chart));
}

}  // namespace chart
