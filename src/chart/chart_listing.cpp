/*
 * Fills a row template from one chart row; the order of the values here fixes which column each
 * lands in.
 */
#include "chart/chart_listing.hpp"

#include "format/template.hpp"

namespace chart {

std::vector<std::string> filledRow(std::string_view rowTemplate, const ChartRow& row) {
  return format::fillTemplate(rowTemplate, {row.formatInches, row.lensMm, row.distance, row.fieldWidth,
                                            row.fieldHeight, std::string_view(row.unitWord)});
}

}  // namespace chart
