/*
 * Feeds a cameras' CSV row by row to the plan's own camera reader, which fills the site, and puts
 * the line number before whatever goes wrong.
 */
#include "cli/site/site_csv.hpp"

#include <string>
#include <vector>

#include "cli/batch/csv_reader.hpp"
#include "cli/io/byte_io.hpp"

namespace cli {

void addCsvCameras(std::string_view csv, bool grid, plan::SiteFile& file) {
  using plan::SiteFileError;
  StringSource source(csv);
  CsvReader reader(source);
  CsvRecord record;
  if (!reader.next(record)) throw SiteFileError("the cameras' CSV is empty");
  // Copied into strings of its own, because the same record is filled again by each later row.
  const std::vector<std::string> header(record.cells.begin(), record.cells.end());
  const auto where = [&](long line) { return "cameras' CSV, line " + std::to_string(line) + ": "; };
  while (reader.next(record)) {
    if (!record.problem.empty()) throw SiteFileError(where(record.line) + std::string(record.problem));
    if (record.cells.size() != header.size())
      throw SiteFileError(where(record.line) + std::to_string(record.cells.size()) +
                          " cells, the header has " + std::to_string(header.size()));
    // The row's reader is given no line number, so its error is caught and thrown again with one.
    // Nothing here takes back the rows already added.
    try {
      plan::addCameraRow(header, record.cells, grid, file);
    } catch (const SiteFileError& e) {
      throw SiteFileError(where(record.line) + e.what());
    }
  }
}

}  // namespace cli
