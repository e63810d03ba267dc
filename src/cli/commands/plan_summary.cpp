#include "cli/commands/plan_summary.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands/plan_case.hpp"
#include "cli/commands/plan_report.hpp"
#include "cli/picture_files.hpp"
#include "format/utf8_text.hpp"
#include "report/site_report_html.hpp"
#include "sys/atomic_file.hpp"
#include "sys/system_failure.hpp"

namespace cli {

namespace {

// The summary line names this many cameras that do not pass, then says how
// many more: a batch of thousands still gives one readable line.
constexpr std::size_t namesListed = 20;

// What the summary keeps of a camera: its name, its verdict, and what the
// run asked to be drawn and reported of it, made once from its result.
struct PlanNote final : CaseNote {
  std::string name;
  long line = 0;
  bool passes = false;
  bool error = false;
  std::unique_ptr<report::ReportCamera> camera;  // with --html
  std::string sideSvg;                           // with --svg-dir
  std::string topSvg;
};

class PlanSummary final : public RunSummary {
 public:
  PlanSummary(const RunOptions& run, const ReportPaths& paths) : run_(run), paths_(paths) {
    if (!paths_.html.empty()) report_.emplace();
    if (!paths_.svgDir.empty()) pictures_.emplace(paths_.svgDir);
  }

  void begin(std::span<const std::string> inputColumns) override {
    columns_.assign(inputColumns.begin(), inputColumns.end());
  }

  std::unique_ptr<CaseNote> note(long line, const Command& command, const InputRow& inputs) const override {
    auto note = std::make_unique<PlanNote>();
    note->name = nameOf(line, inputs);
    note->line = line;
    const PlanOutcome* result = command.lastResult<PlanOutcome>();
    if (result == nullptr) return note;
    note->passes = result->passes();
    if (!paths_.svgDir.empty()) {
      note->sideSvg = planSideView(*result, run_, note->name, {});
      note->topSvg = planTopView(*result, run_, note->name);
    }
    if (report_) {
      const std::string prefix = "case-" + std::to_string(line) + "-";
      note->camera = std::make_unique<report::ReportCamera>(
          planReportCamera(*result, run_, note->name, inputItems(inputs), prefix));
    }
    return note;
  }

  std::unique_ptr<CaseNote> noteError(long line, const InputRow& inputs,
                                      const CaseFailure& failure) const override {
    auto note = std::make_unique<PlanNote>();
    note->name = nameOf(line, inputs);
    note->line = line;
    note->error = true;
    if (report_) {
      note->camera = std::make_unique<report::ReportCamera>();
      report::ReportCamera& camera = *note->camera;
      camera.id = note->name;
      camera.verdict = report::Verdict::Error;
      camera.reason = (line > 0 ? "line " + std::to_string(line) + ", " : std::string()) +
                      (failure.column().empty() ? "" : "column " + failure.column() + ": ") + failure.what();
      camera.inputs = inputItems(inputs);
    }
    return note;
  }

  void take(std::unique_ptr<CaseNote> taken) override {
    auto& note = static_cast<PlanNote&>(*taken);
    ++cameras_;
    errors_ += note.error ? 1 : 0;
    if (note.passes) {
      ++passing_;
    } else if (notPassingNames_.size() < namesListed) {
      notPassingNames_.push_back(note.name);
    }
    if (!note.error && pictures_) {
      std::string file = pictureFileName(note.name, note.line, files_);
      const std::string stem = file.substr(0, file.size() - std::string_view(".svg").size());
      picture(note.line, stem + "-side.svg", note.sideSvg);
      picture(note.line, stem + "-top.svg", note.topSvg);
    }
    if (note.camera) report_->add(*note.camera);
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
      DiscardSink untold;
      if (!pictures_->finish(paths_.errors != nullptr ? *paths_.errors : untold)) picturesFailed_ = true;
    }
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
    for (std::size_t i = 0; i < inputs.cells.size() && i < columns_.size(); ++i) {
      const std::string_view cell = trimmed(inputs.cells[i]);
      if (!cell.empty()) items.push_back({columns_[i], std::string(cell)});
    }
    for (const auto& [column, cell] : inputs.passed) {
      const bool listed = std::find(columns_.begin(), columns_.end(), column) != columns_.end();
      if (!listed && !trimmed(cell).empty())
        items.push_back({std::string(column), std::string(trimmed(cell))});
    }
    return items;
  }

  // A picture that cannot be written fails alone: the run goes on.
  void picture(long line, const std::string& file, const std::string& svg) {
    try {
      pictures_->write(file, svg);
    } catch (const IoFailure& failure) {
      picturesFailed_ = true;
      if (paths_.errors == nullptr) return;
      const std::string where = line > 0 ? "line " + std::to_string(line) + ": " : std::string();
      paths_.errors->write(format::terminalSafe("teleopt-calc: " + where + failure.what()) + "\n");
    }
  }

  std::string summaryLine() const {
    const std::size_t notPassing = cameras_ - passing_;
    std::string line = std::to_string(passing_) + " of " + std::to_string(cameras_);
    line += cameras_ == 1 ? " camera" : " cameras";
    line += passing_ == 1 ? " meets its level" : " meet their level";
    if (notPassing == 0) return line;
    line += "; " + std::to_string(notPassing) + " fail";
    if (errors_ > 0) line += " (" + std::to_string(errors_) + " in error)";
    line += ": ";
    for (std::size_t i = 0; i < notPassingNames_.size(); ++i)
      line += (i > 0 ? ", " : "") + notPassingNames_[i];
    if (notPassing > notPassingNames_.size())
      line += " and " + std::to_string(notPassing - notPassingNames_.size()) + " more";
    return line;
  }

  void writeReport(const std::string& summary, Output& out) const {
    report::SiteReportHeading heading;
    heading.title = paths_.source.empty() ? "Camera plan" : "Camera plan: " + paths_.source;
    heading.summary = summary;
    heading.details = {{"Levels", std::string(run_.standard->year) + " set (px/m)"},
                       {"Units", std::string(run_.unitWord())}};
    std::ostringstream page;
    report_->write(page, heading);
    writeOutputFile(paths_.html, page.str(), out);
  }

  RunOptions run_;
  ReportPaths paths_;
  std::vector<std::string> columns_;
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
