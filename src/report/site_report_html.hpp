#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace report {

enum class Verdict { Pass, Fail, Error };

struct ReportItem {
  std::string name;
  std::string value;
};

// One camera of a site, its figures already written as the command prints
// them (units, the safe rounding), so that the page and the text agree.
struct ReportCamera {
  std::string id;
  Verdict verdict;
  std::string reason;  // why it fails, or the row's error; may be empty
  std::string levelReached;
  std::string levelAsked;
  std::string density;  // "212.4 px/m"
  std::string margin;   // "+6.2 %"
  std::string slantDistance;
  std::string blindZone;
  // The levels as the summary table names them ("identify"); empty: as above.
  std::string levelReachedName;
  std::string levelAskedName;
  std::vector<std::string> shown;   // the summary table's pass-through cells, as the heading names them
  std::string lens;                 // "12 mm", "varifocal at 5.6 mm", "104 deg wide"
  std::string tilt;                 // the tilt to set: "11.3 deg down"
  std::string fix;                  // what makes it pass; empty when it passes
  std::vector<ReportItem> inputs;   // the row as given
  std::vector<ReportItem> figures;  // the rest of what was worked out
  // Whole SVG documents, put into the page as markup (an XML declaration at
  // the start is dropped): they must come from our own writers, and their
  // ids must be unique in the page (the side view's idPrefix).
  std::string topViewSvg;
  std::string sideViewSvg;
};

struct SiteReportHeading {
  std::string title;                // "North depot: camera plan"
  std::string summary;              // "37 of 40 cameras meet their level; 3 fail: gate-2, till-4, yard-1"
  std::vector<ReportItem> details;  // the standard, the units, the lens series, the date
  std::vector<std::string> shownColumns = {};  // the pass-through columns of the summary table
  // What the verdicts rest on: heights, limits, margin, the lens model;
  // then what is not checked. A box under the heading; nothing when empty.
  std::vector<ReportItem> assumptions = {};
  // Markup of our own writers put first, before the cameras: a site's map
  // and zone table (siteOpening).
  std::string opening = {};
};

// The site report: one self-contained HTML page (inline CSS and SVG, no
// script, nothing fetched) that prints to A4. The summary comes first, with
// a table of every camera, those that do not pass (fail or error, in the
// order added) before those that pass; then one section a camera, in the
// same order, each on a page of its own. The page's own ids are "camera-N",
// N counting the cameras from 1 in the order added.
//
// The summary needs every camera before it is written, so the writer keeps
// one small row a camera, and the sections (some 25 kB each with their two
// pictures) of at most `maxSections` cameras: the not passing ones first,
// then passing ones while there is room. A site of a few hundred cameras is
// a report a client reads; a batch of 100,000 has its CSV and JSON, which
// stream, and here a table that names every camera and says which have no
// page. So memory stays bounded by the cap, not by the batch.
class SiteReportWriter {
 public:
  static constexpr std::size_t defaultMaxSections = 500;

  explicit SiteReportWriter(std::size_t maxSections = defaultMaxSections);

  void add(const ReportCamera& camera);
  // Writes the whole page; call once, after the last add.
  void write(std::ostream& out, const SiteReportHeading& heading) const;

 private:
  struct Row {
    std::string id;
    Verdict verdict;
    std::string levelReached;
    std::string levelAsked;
    std::string margin;
    std::vector<std::string> shown;
    std::string lens;
    std::string tilt;
    std::string fix;
    std::string reason;  // an error row's, shown in place of its figures
    std::size_t number;  // in the order added, from 1: names the section
  };

  std::size_t maxSections_;
  std::vector<Row> rows_;
  std::vector<std::string> notPassingSections_;  // in the order added
  std::vector<std::string> passingSections_;     // the first passing ones
  std::size_t notPassingCount_ = 0;
};

// The page for cameras known all at once.
void writeSiteReport(std::ostream& out, const SiteReportHeading& heading,
                     const std::vector<ReportCamera>& cameras,
                     std::size_t maxSections = SiteReportWriter::defaultMaxSections);

}  // namespace report
