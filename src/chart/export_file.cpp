/*
 * Builds the whole export in memory and hands it back as one string, leaving the writing to the
 * caller. Heading and rows alike go through the addLine overloads, which alone put the line end
 * on.
 */
#include "chart/export_file.hpp"

#include <array>
#include <string_view>
#include <vector>

#include "chart/chart_listing.hpp"
#include "format/result_lines.hpp"
#include "format/template.hpp"

namespace chart {

namespace {

// The chart page's listing, three columns further left.
constexpr std::array<std::string_view, 3> exportHeading{
    " Image      Lens      Distance         Field of View       Units",
    " Format     Size      To Object       Width      Height",
    " ------     ----      ---------       -----      ------    ----- ",
};

constexpr std::string_view fileLineEnd = "\r\n";

void addLine(std::string& file, const std::vector<std::string>& pieces) {
  file += format::joinPieces(pieces);
  file += fileLineEnd;
}

void addLine(std::string& file, std::string_view text) {
  file += text;
  file += fileLineEnd;
}

}  // namespace

std::string exportFileBytes(const CalculationChart& chart) {
  std::string file;
  addLine(file, "");
  for (std::string_view heading : exportHeading) addLine(file, heading);
  // Chart rows count from 1, so the last one is included; a chart with no listed rows still gives
  // the empty line and the heading.
  for (int row = 1; row <= chart.listedRowCount(); ++row) {
    addLine(file, filledRow(format::exportRowLine, chart.chartRow(row)));
  }
  return file;
}

}  // namespace chart
