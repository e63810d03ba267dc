/*
 * Keeps the run options as one compile-time table and answers two questions from it: what help a
 * row shows, and whether the values typed for a run can stand. The small predicates at the top are
 * stored in rows as function pointers, so a row brings its own test and the wording of its
 * refusal. runOptionHelp fills in the one part of the help that comes from the detail standards,
 * while checkRunValues walks the same rows over a RunValues and throws UsageFailure at the first
 * conflict. Nothing here changes after start-up; the shared state is the constant table, seen from
 * outside through runOptionRows.
 */
#include "cli/run_option_table.hpp"

#include <charconv>
#include <sstream>
#include <system_error>

#include "cases/value_reading.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/usage_failure.hpp"
#include "optics/detail_levels.hpp"

namespace cli {

namespace {

// The match is exact and minds case: "feet" passes, "Feet" and "metre" do not. Blanks around the
// word are no matter here, as checkRunValues trims the text before it calls a row's test.
bool isUnits(std::string_view text) {
  for (const std::string_view word : {"metres", "meters", "m", "feet", "foot", "ft"}) {
    if (text == word) return true;
  }
  return false;
}

// europeanAdoption is compared by itself first, so "2015" is accepted whatever the lookup answers
// for it. Any other text has to be a set that findDetailStandard knows.
bool isStandard(std::string_view text) {
  return text == europeanAdoption || optics::findDetailStandard(text) != nullptr;
}

bool isBatchFormat(std::string_view text) { return text == "csv" || text == "jsonl"; }

// The whole text must be one number within the range. from_chars takes no leading blank or plus
// sign, and for an unsigned no minus sign either, so "+4" and "-1" fail at once.
bool isJobs(std::string_view text) {
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  // The end test refuses trailing text: "4x" reads as 4 without an error but stops at the x. A
  // number too big for unsigned sets error, and 0 or 4097 fall to the range test, so 1 and 4096
  // are the outermost values that pass.
  return error == std::errc{} && end == text.data() + text.size() && jobs >= 1 && jobs <= mostJobs;
}

constexpr std::string_view levelsMark = "@LEVELS@";

// The order of the rows is also the order of the help and of the checks. An empty placeholder
// makes a flag, and a row without an accepts function has its value passed unexamined by
// checkRunValues. Where accepts is set, takesWhat must be set too, since it completes the refusal
// "--units takes metres or feet, not ...". An exclusion is written in one row of the pair, as in
// Json for Csv; that is enough, because the check asks whether both were given, not which came
// first.
constexpr auto rows = std::to_array<RunOptionRow>({
    {RunOption::Units, "units", "metres|feet", Takes::Every,
     "Units of distances and object sizes: metres (default) or feet; lenses and sensors are always in mm. "
     "Example: --units feet",
     isUnits, "metres or feet"},
    {RunOption::Standard, "standard", "2014|2015|2025", Takes::Levels,
     "The set of detail levels, in pixels per metre: @LEVELS@. 2015 is the European adoption of the 2014 "
     "levels, the same figures. US spellings (recognize, characterize, scrutinize) name the same levels. "
     "Example: --standard 2014",
     isStandard, "2014, 2015 or 2025", RunOption::Levels},
    {RunOption::Levels, "levels", "FILE", Takes::Levels,
     "In place of --standard: a client's own ladder of detail levels, or the figures of a standard's text, "
     "from a CSV file of name,px/m lines (a header line allowed); the set is named after the file. "
     "plan reads a third column, max_angle: the steepest view of the target in degrees, or none; without "
     "it, a level of 125 px/m or more judges the face, up to 30 degrees (15 from 250 px/m), a level below "
     "that a whole person, at any angle. Example: --levels site-levels.csv"},
    {RunOption::Json,
     "json",
     "",
     Takes::Every,
     "Write one JSON object a case (JSON Lines for a batch), the unit in every field name; infinity is "
     "null with a flag.",
     nullptr,
     {},
     RunOption::Csv},
    {RunOption::Csv, "csv", "", Takes::Every,
     "Write CSV: a header line, then one line a case, the input columns first."},
    {RunOption::Batch, "batch", "FILE", Takes::Every,
     "Read the cases from the file FILE, or from standard input for -: CSV whose header names the options, "
     "such as format,distance,lens (or format;distance;lens with decimal commas, as spreadsheets write it "
     "where the decimal mark is a comma: told from the header); an option given here fills a column the "
     "file lacks, and one that gives a second answer to what a row answers (an angle of view beside a "
     "format) makes that row an error. A bad row gives an error row and one line on standard error, and "
     "the rest go on. Example: --batch cameras.csv"},
    {RunOption::Svg, "svg", "FILE", Takes::Pictures,
     "Also draw the case as an SVG top view to FILE, - for standard output (then only the picture is "
     "written there): the camera and its field, whose far edge lies straight across the axis as the "
     "density depends on the distance along it; for dori and density a band per detail level out to the "
     "farthest distance it holds, with its px/m; for density the distance asked about; a scale bar. The "
     "file is replaced whole or not at all. Example: --svg gate.svg"},
    {RunOption::SvgDir, "svg-dir", "DIR", Takes::Pictures,
     "With --batch, draw each good row as with --svg into DIR (made if missing), one file a row named by "
     "its first column that no option reads, else line-N: NAME.svg, with every character but letters, "
     "digits, '-', '_' and '.' (and a leading '.') made '_', and -line-N added to a name already used. "
     "Example: --svg-dir pictures"},
    {RunOption::SvgDir, "svg-dir", "DIR", Takes::Summary,
     "Also draw each camera into DIR (made if missing; a picture goes in DIR only, replacing even a link "
     "there): NAME-side.svg, a side view to scale, and NAME-top.svg, the ground it covers seen from above "
     "with the target and each level's strip; NAME is its first column that no option reads, else line-N, "
     "made safe for a file name. Example: --svg-dir views"},
    {RunOption::Html, "html", "FILE", Takes::Summary,
     "Also write the site report to FILE, replaced whole or not at all (- for standard output: then only "
     "the report is written there; never a file the run reads): one self-contained page, the summary and a "
     "table of every camera first, those that fail first, then a page a camera with its figures and both "
     "views; it prints to A4. Example: --html site-report.html"},
    {RunOption::Title, "title", "TEXT", Takes::Summary,
     "The report's title; default: Camera plan, and the batch's name. Example: --title \"North depot CCTV\""},
    {RunOption::SiteName, "site-name", "TEXT", Takes::Summary,
     "The site the report is for, in its heading. Example: --site-name \"North depot, Leeds\""},
    {RunOption::Designer, "designer", "TEXT", Takes::Summary,
     "Who designed the plan, in the report's heading. Example: --designer \"A. Smith\""},
    {RunOption::Revision, "revision", "TEXT", Takes::Summary,
     "The report's revision, in its heading beside the date. Example: --revision B"},
    {RunOption::Show, "show", "COL,...", Takes::Summary,
     "Pass-through columns the report's summary table shows beside the location, in this order. Example: "
     "--show zone,mounting"},
    {RunOption::Site, "site", "FILE", Takes::Summary,
     "A site: a GeoJSON FeatureCollection of cameras (Point features with plan's columns and a bearing, "
     "degrees clockwise from north, or aim_x and aim_y), walls (LineString or Polygon, \"kind\": \"wall\", "
     "an optional height) and zones (Polygon, \"kind\": \"zone\", a level or ppm, target_height, required "
     "percent). Each zone's share covered at its level, the cameras that cover it, its gaps. Example: --site "
     "depot.geojson"},
    {RunOption::Grid, "grid", "", Takes::Summary,
     "The site's coordinates are metres on its own plan (bearings clockwise from +y), not longitude and "
     "latitude. Example: --grid"},
    {RunOption::Geojson, "geojson", "FILE", Takes::Summary,
     "With --site, write the footprints, level bands, zones with their shares and the gaps as GeoJSON, in "
     "the site's coordinates. Example: --geojson cover.geojson"},
    {RunOption::SiteSvg, "site-svg", "FILE", Takes::Summary,
     "With --site, draw the site map to scale as SVG. Example: --site-svg site.svg"},
    {RunOption::Background, "background", "FILE", Takes::Summary,
     "With --site-svg or --html, a floor plan (PNG) under the map, embedded in it; give its place with "
     "--background-place. Example: --background plan.png"},
    {RunOption::BackgroundPlace, "background-place", "X0,Y0,X1,Y1", Takes::Summary,
     "The floor plan's lower left and upper right corners on the site, in metres. Example: "
     "--background-place 0,0,80,60"},
    {RunOption::Output,
     "output",
     "FILE",
     Takes::Planner,
     "Where the page is written, replaced whole or not at all (- for standard output); default: "
     "teleopt-planner.html, or with SITE the site's file name with .html in place of its extension "
     "(depot-grid.geojson: depot-grid.html), in the current directory. Never the site itself. Example: -o "
     "north-depot.html",
     nullptr,
     {},
     std::nullopt,
     'o'},
    {RunOption::Open, "open", "", Takes::Planner,
     "Then open the page written in the browser, through xdg-open (Debian xdg-utils). Example: --open"},
    {RunOption::BatchFormat, "batch-format", "csv|jsonl", Takes::Every,
     "csv (default) or jsonl: one JSON object a line, named as the options. Example: --batch-format jsonl",
     isBatchFormat, "csv or jsonl"},
    {RunOption::Jobs, "jobs", "N", Takes::Every,
     "Compute a batch on N cores side by side, 1 to 4096 (default: every core this run may use; 1 reads, "
     "computes and writes one row after another). The output is the same. Example: --jobs 4",
     isJobs, "a whole number of cores from 1 to 4096"},
});

// Every run option has a row at least.
constexpr bool everyOptionHasARow() {
  // Looks for a row for each slot from 0 to runOptionCount - 1. The count is derived from
  // lastRunOption, so an enumerator placed after that one would escape this test and also lie
  // outside the arrays of RunValues. A second row for the same option, as SvgDir has, does no harm
  // here.
  for (std::size_t i = 0; i < runOptionCount; ++i) {
    bool found = false;
    for (const RunOptionRow& row : rows) found = found || slot(row.option) == i;
    if (!found) return false;
  }
  return true;
}
// Makes a forgotten row a build error, where otherwise the option would be missing from whatever
// is made from the table.
static_assert(everyOptionHasARow());

}  // namespace

// The array has internal linkage, so other files reach it through this span. The extern
// declaration in the header is what gives the const span external linkage. It views storage that
// lasts for the whole program, so names and help taken from a row stay valid.
const std::span<const RunOptionRow> runOptionRows = rows;

// Works on a copy, as the row itself is constant. Help without the mark goes back as it is;
// otherwise the list is built from optics::detailStandards, so the help follows the figures the
// program holds. Each set reads as its year, then its levels in brackets, with "; " between sets.
std::string runOptionHelp(const RunOptionRow& row) {
  std::string help(row.help);
  const std::size_t mark = help.find(levelsMark);
  if (mark == std::string::npos) return help;
  std::string levels;
  for (const optics::DetailStandard& standard : optics::detailStandards) {
    if (!levels.empty()) levels += "; ";
    levels += std::string(standard.year) + " (";
    for (const optics::DetailLevel& level : standard.levels) {
      // The first level is told by its address, which works because the loop takes the levels by
      // reference. With a copy in the loop the addresses would differ and each list would open
      // with a comma.
      if (&level != standard.levels.data()) levels += ", ";
      // The default stream format drops trailing zeros: a floating 125.0 comes out as 125 and 62.5
      // as 62.5, where std::to_string would give 125.000000.
      std::ostringstream figure;
      figure << level.pixelsPerMetre;
      levels += std::string(level.name) + " " + figure.str();
    }
    levels += ")";
    if (standard.year == optics::defaultDetailStandard) levels += ", the default";
  }
  // The position found earlier still holds, since help has not been touched since the search.
  return help.replace(mark, levelsMark.size(), levels);
}

// Throws at the first problem in table order, so a run with two bad values hears of one of them.
// For each row the value is judged before the exclusion: a bad --standard given beside --levels is
// refused for its value.
void checkRunValues(const RunValues& values) {
  for (const RunOptionRow& row : runOptionRows) {
    // An option that was not given has an empty text, which the tests would refuse; this skip
    // keeps them to what was typed.
    if (!values.has(row.option)) continue;
    // Trimming serves the test alone. The stored text keeps its blanks, so whoever reads the value
    // later has to trim it again, and the message shows it as it was typed.
    if (row.accepts != nullptr && !row.accepts(trimmed(values[row.option])))
      throw UsageFailure("--" + std::string(row.name) + " takes " + std::string(row.takesWhat) + ", not " +
                         shownValue(values[row.option]));
    if (row.excludes && values.has(*row.excludes)) {
      std::string other;
      // The row stores the other option as an enumerator, so its name is looked up for the
      // message. Where rows share an option the last match is kept, which is the same as long as
      // they share a name. With --csv --json the message still names --json first, as the
      // exclusion stands in that row.
      for (const RunOptionRow& excluded : runOptionRows) {
        if (excluded.option == *row.excludes) other = excluded.name;
      }
      throw UsageFailure("--" + std::string(row.name) + " and --" + other + " do not go together: give one");
    }
  }
}

}  // namespace cli
