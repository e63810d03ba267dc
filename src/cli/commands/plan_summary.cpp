#include "cli/commands/plan_summary.hpp"

#include <algorithm>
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
class PlanSummary final : public RunSummary {
 public:
  PlanSummary(const RunOptions& run, const ReportPaths& paths) : run_(run), paths_(paths) {
    if (!paths_.html.empty()) report_.emplace();
    if (!paths_.svgDir.empty()) pictures_.emplace(paths_.svgDir);
  }

  void begin(std::span<const std::string> inputColumns) override {
    columns_.assign(inputColumns.begin(), inputColumns.end());
  }

  void row(long line, const CaseValues& values, const InputRow& inputs) override {
    const std::string name = nameOf(line, inputs);
    try {
      solver_.solve(values, run_, result_);
    } catch (const CaseFailure& failure) {
      return errorRow(line, inputs, failure);
    }
    ++cameras_;
    const bool passes = result_.shortfall == PlanShortfall::None;
    if (passes) {
      ++passing_;
    } else {
      listNotPassing(name);
    }
    if (pictures_) drawViews(name, line);
    if (report_) {
      const std::string prefix = "camera-" + std::to_string(cameras_) + "-";
      report_->add(planReportCamera(result_, run_, name, inputItems(inputs), prefix));
    }
  }

  void errorRow(long line, const InputRow& inputs, const CaseFailure& failure) override {
    ++cameras_;
    ++errors_;
    const std::string name = nameOf(line, inputs);
    listNotPassing(name);
    if (report_) {
      report::ReportCamera camera;
      camera.id = name;
      camera.verdict = report::Verdict::Error;
      camera.reason = (line > 0 ? "line " + std::to_string(line) + ", " : std::string()) +
                      (failure.column().empty() ? "" : "column " + failure.column() + ": ") + failure.what();
      camera.inputs = inputItems(inputs);
      report_->add(camera);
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
    if (pictures_ && paths_.errors != nullptr && !pictures_->finish(*paths_.errors)) picturesFailed_ = true;
    return passing_ == cameras_ && !picturesFailed_ ? status : std::max(status, 1);
  }

 private:
  // Its first column that no option reads, else its line.
  static std::string nameOf(long line, const InputRow& inputs) {
    return line > 0 || !inputs.passed.empty() ? caseName(line, inputs) : "the camera";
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

  void listNotPassing(const std::string& name) {
    if (notPassingNames_.size() < namesListed) notPassingNames_.push_back(name);
  }

  void drawViews(const std::string& name, long line) {
    std::string file = pictureFileName(name, line, files_);
    const std::string stem = file.substr(0, file.size() - std::string_view(".svg").size());
    picture(line, stem + "-side.svg", [&] { return planSideView(result_, run_, name, {}); });
    picture(line, stem + "-top.svg", [&] { return planTopView(result_, run_, name); });
  }

  // A picture that cannot be written fails alone: the run goes on.
  template <typename Draw>
  void picture(long line, const std::string& file, Draw draw) {
    try {
      pictures_->write(file, draw());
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
  PlanSolver solver_;
  PlanResult result_{};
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
