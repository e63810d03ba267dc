/*
 * Turns the results of a plan run into its closing line, its exit status and, on request, two
 * pictures a camera and an HTML report. The work has two stages: note and noteError are const and
 * may run beside each other on worker threads, rendering what depends on one case into a PlanNote,
 * while take folds those notes into counts, sets and the report writer, one at a time and in input
 * order. begin has to come first, since the notes read the column lists it fills. end has to come
 * last, because the line, the report's assumptions and the status are drawn from the totals take
 * has gathered.
 */
#include "cli/commands/plan_summary.hpp"

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "cases/case_failure.hpp"
#include "cases/value_reading.hpp"
#include "cli/case/case_names.hpp"
#include "cli/commands/command.hpp"
#include "cli/io/byte_io.hpp"
#include "cli/io/picture_files.hpp"
#include "cli/io/row_writer.hpp"
#include "format/utf8_text.hpp"
#include "optics/camera.hpp"
#include "optics/detail_levels.hpp"
#include "optics/lens_for_density.hpp"
#include "optics/mounting.hpp"
#include "plan/plan_case.hpp"
#include "plan/plan_report.hpp"
#include "report/markup_text.hpp"
#include "report/site_report_html.hpp"

namespace cli {

using namespace plan;

namespace {

// The summary line names this many cameras that do not pass, then says how
// many more: a batch of thousands still gives one readable line.
constexpr std::size_t namesListed = 20;

// What the summary keeps of a camera: its name, its verdict, and what the
// run asked to be drawn and reported of it, made once from its result.
struct PlanNote final : CaseNote {
  std::string name;
  long line = 0;
  // Stays false for a failed case and for a command without a result, so both count as not
  // passing.
  bool passes = false;
  bool error = false;
  std::unique_ptr<report::ReportCamera> camera;  // with --html
  std::string sideSvg;                           // with --svg-dir
  std::string topSvg;
  // What the report's basis states of the run, from this camera.
  double targetHeight = 0;
  double personHeight = 0;
  std::string asked;  // the level's name, or its px/m
  optics::DetailAsked judging{};
  // None marks a note without figures for the report: a failed case, a missing result or a run
  // without --html. The enumerator's value doubles as the index into models_, so a new model needs
  // a new slot there.
  enum class Model { None, Rectilinear, Distorted, ByAngle } model = Model::None;
};

class PlanSummary final : public RunSummary {
 public:
  PlanSummary(const RunOptions& run, const ReportPaths& paths) : run_(run), paths_(paths) {
    // Each optional is filled only when its path was given, so holding a value also means that the
    // output was asked for.
    if (!paths_.html.empty()) report_.emplace();
    if (!paths_.svgDir.empty()) pictures_.emplace(paths_.svgDir);
  }

  void begin(std::span<const std::string> inputColumns) override {
    // Copied, because the span is valid during this call only, while the notes and the report need
    // the names later.
    columns_.assign(inputColumns.begin(), inputColumns.end());
    // The location where the site has one, then the columns asked for.
    shownColumns_.clear();
    if (std::find(columns_.begin(), columns_.end(), "location") != columns_.end())
      shownColumns_.emplace_back("location");
    // A column named twice is kept once, at its first place: for an input with a location column,
    // the request zone, location, zone gives location, zone.
    for (const std::string& column : paths_.shownColumns) {
      if (std::find(shownColumns_.begin(), shownColumns_.end(), column) == shownColumns_.end())
        shownColumns_.push_back(column);
    }
  }

  std::unique_ptr<CaseNote> note(long line, const Command& command, const InputRow& inputs) const override {
    auto note = std::make_unique<PlanNote>();
    note->name = nameOf(line, inputs);
    note->line = line;
    const PlanOutcome* result = command.lastResult<PlanOutcome>();
    // Without a result the note keeps its name and line alone: the camera counts as not passing,
    // but not as an error.
    if (result == nullptr) return note;
    note->passes = result->passes();
    // The pictures are drawn here as text, on the worker; writing them waits for take, where file
    // names are settled in input order.
    if (!paths_.svgDir.empty()) {
      note->sideSvg = planSideView(*result, run_, note->name, {});
      note->topSvg = planTopView(*result, run_, note->name, {});
    }
    if (report_) {
      const std::string prefix = "case-" + std::to_string(line) + "-";
      note->camera = std::make_unique<report::ReportCamera>(
          planReportCamera(*result, run_, note->name, inputItems(inputs), prefix));
      note->camera->shown = shownCells(inputs);
      const optics::MountedCamera& c = result->geometry.camera;
      note->targetHeight = c.targetHeight;
      note->personHeight = c.personHeight;
      note->judging = result->asked;
      // A named level is shown by its name, a bare density by its figure. The text is also the key
      // under which take collects the rules of each level, so the same request must always give
      // the same text.
      note->asked = result->asked.level != nullptr
                        ? std::string(result->asked.level->name)
                        : report::fixedNumber(result->asked.pixelsPerMetre, 3) + " px/m";
      // The order matters: a camera given by its angle with no lens model is ByAngle whatever
      // distorted() says. Once a lens model is there, distorted() alone decides between the other
      // two.
      note->model = result->byAngle() && !result->view.lensModel ? PlanNote::Model::ByAngle
                    : result->distorted()                        ? PlanNote::Model::Distorted
                                                                 : PlanNote::Model::Rectilinear;
    }
    return note;
  }

  std::unique_ptr<CaseNote> noteError(long line, const InputRow& inputs,
                                      const CaseFailure& failure) const override {
    auto note = std::make_unique<PlanNote>();
    note->name = nameOf(line, inputs);
    note->line = line;
    note->error = true;
    // A failed case still gets its place in the report, filled from the row since there is no
    // result. Its model stays None, which keeps the zero heights of this note out of the
    // assumptions.
    if (report_) {
      note->camera = std::make_unique<report::ReportCamera>();
      report::ReportCamera& camera = *note->camera;
      camera.id = note->name;
      camera.verdict = report::Verdict::Error;
      camera.reason = (line > 0 ? "line " + std::to_string(line) + ", " : std::string()) +
                      (failure.column().empty() ? "" : "column " + failure.column() + ": ") + failure.what();
      camera.inputs = inputItems(inputs);
      camera.shown = shownCells(inputs);
    }
    return note;
  }

  void take(std::unique_ptr<CaseNote> taken) override {
    // The cast has no check at run time; it holds because note and noteError both make a PlanNote.
    auto& note = static_cast<PlanNote&>(*taken);
    ++cameras_;
    errors_ += note.error ? 1 : 0;
    // A failed case is counted in errors_ and is also among those not passing. Past namesListed
    // names a camera is counted but no longer named.
    if (note.passes) {
      ++passing_;
    } else if (notPassingNames_.size() < namesListed) {
      notPassingNames_.push_back(note.name);
    }
    if (!note.error && pictures_) {
      // The stem is cut by length, so the name returned must end in .svg: gate-2.svg gives
      // gate-2-side.svg and gate-2-top.svg.
      std::string file = pictureFileName(note.name, note.line, files_);
      const std::string stem = file.substr(0, file.size() - std::string_view(".svg").size());
      picture(note.line, stem + "-side.svg", note.sideSvg);
      picture(note.line, stem + "-top.svg", note.topSvg);
    }
    // A note carries a camera only when report_ holds a writer, which is why no second test is
    // needed here.
    if (note.camera) report_->add(*note.camera);
    if (note.model != PlanNote::Model::None) {
      targetHeights_.insert(note.targetHeight);
      personHeights_.insert(note.personHeight);
      // Each level asked, with its rules, in the order first asked.
      const auto known = std::find_if(levelRules_.begin(), levelRules_.end(),
                                      [&](const auto& rule) { return rule.first == note.asked; });
      // A vector with a linear search keeps that order, which a map sorted by name would lose. The
      // rules kept are those of the first note with this text.
      if (known == levelRules_.end()) levelRules_.emplace_back(note.asked, note.judging);
      // A margin of 0 is not collected, so a run without margins gets no design margin entry.
      if (note.judging.marginPercent > 0) margins_.insert(note.judging.marginPercent);
      ++models_[static_cast<std::size_t>(note.model)];
    }
  }

  int end(Output& out, OutputKind kind, int status) override {
    const std::string line = summaryLine();
    // One camera of the command line says it all on its own line.
    if (kind == OutputKind::Text && !paths_.source.empty() && !namesStandardOutput(paths_.html)) {
      out.put(format::terminalSafe(line));
      out.put('\n');
    }
    if (report_) writeReport(line, out);
    if (pictures_) {
      // finish needs a sink even when the caller gave none. The message is then dropped, but the
      // failure still reaches the status below, so this step must stay ahead of the return.
      DiscardSink untold;
      if (!pictures_->finish(paths_.errors != nullptr ? *paths_.errors : untold)) picturesFailed_ = true;
    }
    // The status is raised to at least 1 and never lowered: 0 becomes 1, while 2 stays 2. A run
    // without cameras has 0 of 0 passing and keeps the status it came with.
    return passing_ == cameras_ && !picturesFailed_ ? status : std::max(status, 1);
  }

 private:
  // The one name of a camera: its first column that no option reads, else
  // its line.
  static std::string nameOf(long line, const InputRow& inputs) {
    return caseName(line, inputs, "the camera");
  }

  // The row as given: its cells, and the passed-through ones not among
  // them (a JSON Lines row's).
  std::vector<report::ReportItem> inputItems(const InputRow& inputs) const {
    std::vector<report::ReportItem> items;
    // Cells and columns are paired by position and the shorter list ends the loop, so a surplus
    // cell, having no column name, is left out. Blank cells are dropped.
    for (std::size_t i = 0; i < inputs.cells.size() && i < columns_.size(); ++i) {
      const std::string_view cell = trimmed(inputs.cells[i]);
      if (!cell.empty()) items.push_back({columns_[i], std::string(cell)});
    }
    for (const auto& [column, cell] : inputs.passed) {
      // A passed cell under an input column's name is skipped even if the cell above was blank, so
      // no column is listed twice through both sources.
      const bool listed = std::find(columns_.begin(), columns_.end(), column) != columns_.end();
      if (!listed && !trimmed(cell).empty())
        items.push_back({std::string(column), std::string(trimmed(cell))});
    }
    return items;
  }

  // The cells of the summary table's pass-through columns.
  std::vector<std::string> shownCells(const InputRow& inputs) const {
    // Gives exactly one cell for each shown column, empty where the row has none, so that the
    // cells stay lined up with the heading's shownColumns.
    std::vector<std::string> cells;
    for (const std::string& column : shownColumns_) {
      std::string cell;
      const auto at = std::find(columns_.begin(), columns_.end(), column);
      const auto index = static_cast<std::size_t>(at - columns_.begin());
      if (at != columns_.end() && index < inputs.cells.size()) {
        cell = trimmed(inputs.cells[index]);
      } else {
        // Reached for a column the input does not have and for a row too short to hold it. If a
        // name occurs twice among the passed cells, the last one stands.
        for (const auto& [name, value] : inputs.passed) {
          if (name == column) cell = trimmed(value);
        }
      }
      cells.push_back(std::move(cell));
    }
    return cells;
  }

  // A picture that cannot be written fails alone: the run goes on.
  void picture(long line, const std::string& file, const std::string& svg) {
    try {
      pictures_->write(file, svg);
    } catch (const IoFailure& failure) {
      // Set before the early return, so that the exit status tells of the failure even when there
      // is no sink for the message.
      picturesFailed_ = true;
      if (paths_.errors == nullptr) return;
      const std::string where = line > 0 ? "line " + std::to_string(line) + ": " : std::string();
      paths_.errors->write(format::terminalSafe("teleopt-calc: " + where + failure.what()) + "\n");
    }
  }

  std::string summaryLine() const {
    // Cases in error are part of this number, not added to it: 40 cameras with 37 passing and 1 in
    // error read "37 of 40 cameras meet their level; 3 fail (1 in error): " and then the names.
    const std::size_t notPassing = cameras_ - passing_;
    std::string line = std::to_string(passing_) + " of " + std::to_string(cameras_);
    line += cameras_ == 1 ? " camera" : " cameras";
    // The verb agrees with the count before "of": 1 of 4 meets, 0 of 1 meets.
    line += passing_ == 1 || cameras_ == 1 ? " meets its level" : " meet their level";
    if (notPassing == 0) return line;
    line += "; " + std::to_string(notPassing) + (notPassing == 1 ? " fails" : " fail");
    if (errors_ > 0) line += " (" + std::to_string(errors_) + " in error)";
    line += ": ";
    for (std::size_t i = 0; i < notPassingNames_.size(); ++i)
      line += (i > 0 ? ", " : "") + notPassingNames_[i];
    // With 25 not passing, 20 are named and the line ends in "and 5 more".
    if (notPassing > notPassingNames_.size())
      line += " and " + std::to_string(notPassing - notPassingNames_.size()) + " more";
    return line;
  }

  void writeReport(const std::string& summary, Output& out) const {
    report::SiteReportHeading heading;
    heading.title = !paths_.title.empty()   ? paths_.title
                    : paths_.source.empty() ? "Camera plan"
                                            : "Camera plan: " + paths_.source;
    heading.summary = summary;
    // An empty value adds no entry, so callers can pass what was not given without testing it
    // first.
    const auto detail = [&](std::string name, const std::string& value) {
      if (!value.empty()) heading.details.push_back({std::move(name), value});
    };
    detail("Site", paths_.siteName);
    detail("Designer", paths_.designer);
    detail("Revision", paths_.revision);
    detail("Date", today());
    detail("Standard", standardName());
    detail("Levels", std::string(run_.standard->year) + " set (px/m)");
    detail("Units", std::string(run_.unitWord()));
    if (!paths_.source.empty()) detail("Cameras from", paths_.source);
    heading.shownColumns = shownColumns_;
    heading.assumptions = assumptions();
    // The page is put together in memory, so the output file is handed over in one piece.
    std::ostringstream page;
    report_->write(page, heading);
    writeOutputFile(paths_.html, page.str(), out);
  }

  // The standard as it was asked for: 2015 is the European adoption.
  std::string standardName() const {
    // The empty text makes detail leave the entry out.
    if (paths_.standardAsked.empty()) return {};
    if (paths_.standardAsked == "2015") return "EN 62676-4:2015";
    return "IEC 62676-4:" + paths_.standardAsked;
  }

  static std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the buffer given to it, where localtime would use one shared by the whole
    // process. On failure the empty text drops the date from the report.
    if (localtime_r(&now, &local) == nullptr) return {};
    // A four-digit year makes 10 characters and a terminator. Were the text too long, strftime
    // would return 0 and the date would be empty.
    std::array<char, 16> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d", &local);
    return {text.data(), length};
  }

  std::string lengths(const std::set<double>& values) const {
    std::string text;
    // The set yields each height once and in ascending order, whatever order the cameras came in.
    for (const double value : values) {
      if (!text.empty()) text += ", ";
      text += report::figureText(value, 2, report::Rounding::Nearest) + " " + std::string(run_.unitSymbol());
    }
    return text;
  }

  std::vector<report::ReportItem> assumptions() const {
    std::vector<report::ReportItem> items;
    if (!targetHeights_.empty())
      items.push_back({"Target", "what must be seen (a face unless a row says otherwise), at " +
                                     lengths(targetHeights_) + " above the ground"});
    if (!personHeights_.empty())
      items.push_back({"Person", "a whole person at the target, " + lengths(personHeights_) + " tall"});
    if (!margins_.empty()) {
      std::string margins;
      for (const double margin : margins_)
        margins += (margins.empty() ? "" : ", ") + report::fixedNumber(margin, 3) + " %";
      items.push_back(
          {"Design margin", "a camera passes with at least " + margins + " more density than asked"});
    }
    if (!levelRules_.empty()) {
      std::string judged;
      std::string limits;
      // Both texts are built in one pass, so they name the levels in the same order; a level with
      // no steepest angle is listed as "none".
      for (const auto& [name, rules] : levelRules_) {
        judged += (judged.empty() ? "" : ", ") + name +
                  (rules.judged == optics::Judged::Face ? ": the face" : ": a whole person");
        limits += (limits.empty() ? "" : ", ") + name + " " +
                  (rules.maxViewAngleDeg
                       ? report::figureText(*rules.maxViewAngleDeg, 1, report::Rounding::Nearest) + "\u00b0"
                       : std::string("none"));
      }
      items.push_back({"What must be in view", judged});
      items.push_back({"Steepest view", "up or down at the target, at most: " + limits});
    }
    // The models the cameras of this run were worked out with.
    std::string model;
    // Each model used by at least one camera adds a clause, joined by semicolons. If there are
    // none, as when every case failed, the entry is left out.
    const auto count = [&](PlanNote::Model model) { return models_[static_cast<std::size_t>(model)]; };
    if (count(PlanNote::Model::Rectilinear) > 0)
      model = "a lens given by its focal length is distortion-free (rectilinear)";
    if (count(PlanNote::Model::Distorted) > 0) {
      if (!model.empty()) model += "; ";
      model +=
          "a lens whose datasheet angle is wider than its focal length gives has the barrel distortion "
          "r = f tan(k a)/k fitted to that angle, and the density where the target stands in the picture";
    }
    if (count(PlanNote::Model::ByAngle) > 0) {
      if (!model.empty()) model += "; ";
      model += "a camera given by its angle of view alone has the density averaged across the width";
    }
    if (!model.empty()) items.push_back({"Lens model", model});
    items.push_back({"Density", "pixels across the field's width at the target's distance along the axis"});
    items.push_back({"Not checked",
                     "light and IR range, compression and bit rate, focus and depth of field, "
                     "obstructions, weather"});
    return items;
  }

  // Both are copies, so the caller's objects may go; the sink that paths_.errors points to must
  // outlive the summary.
  RunOptions run_;
  ReportPaths paths_;
  // This list and shownColumns_ change in begin alone and are only read after it, which lets the
  // workers share them without a lock.
  std::vector<std::string> columns_;
  std::vector<std::string> shownColumns_;
  std::set<double> targetHeights_;
  std::set<double> personHeights_;
  std::vector<std::pair<std::string, optics::DetailAsked>> levelRules_;
  std::set<double> margins_;
  // Indexed by PlanNote::Model; the slot of None stays 0, as take passes over such notes.
  std::array<std::size_t, 4> models_{};  // cameras by lens model
  std::size_t cameras_ = 0;
  std::size_t passing_ = 0;
  std::size_t errors_ = 0;
  std::vector<std::string> notPassingNames_;
  std::optional<report::SiteReportWriter> report_;
  std::set<std::string> files_;  // with --svg-dir only
  std::optional<PictureDirectory> pictures_;
  bool picturesFailed_ = false;
};

}  // namespace

std::unique_ptr<RunSummary> makePlanSummary(const RunOptions& run, const ReportPaths& paths) {
  return std::make_unique<PlanSummary>(run, paths);
}

}  // namespace cli
