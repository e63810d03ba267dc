#include "cli/commands/plan_summary.hpp"

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "cli/batch/jsonl_reader.hpp"
#include "cli/commands/plan_case.hpp"
#include "cli/commands/plan_report.hpp"
#include "cli/report/site_report_html.hpp"
#include "sys/atomic_file.hpp"
#include "sys/system_failure.hpp"

namespace cli {

namespace {

// The summary line names this many cameras that do not pass, then says how
// many more: a batch of thousands still gives one readable line.
constexpr std::size_t namesListed = 20;
// A file name made of a camera's id is cut to this length.
constexpr std::size_t longestFileStem = 80;

// A camera's id as a file name: nothing in it can reach out of the
// directory (no "/", no leading dot), whatever the batch holds.
std::string fileStem(std::string_view name) {
  std::string stem;
  for (const char c : name.substr(0, longestFileStem)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    stem += plain ? c : '_';
  }
  if (stem.empty() || stem.front() == '.') stem.insert(stem.begin(), '_');
  return stem;
}

class PlanSummary final : public RunSummary {
 public:
  PlanSummary(const RunOptions& run, const ReportPaths& paths) : run_(run), paths_(paths) {
    if (!paths_.html.empty()) report_.emplace();
    if (!paths_.svgDir.empty()) {
      std::error_code error;
      std::filesystem::create_directories(paths_.svgDir, error);
      if (error) throw IoFailure("cannot make the directory " + paths_.svgDir + ": " + error.message());
    }
  }

  void begin(std::span<const std::string> inputColumns) override {
    columns_.assign(inputColumns.begin(), inputColumns.end());
    idColumn_.reset();
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (!planReads(findOption(optionKey(columns_[i])))) {
        idColumn_ = i;
        break;
      }
    }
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
    if (!paths_.svgDir.empty()) drawViews(name, line);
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
      ReportCamera camera;
      camera.id = name;
      camera.verdict = Verdict::Error;
      camera.reason = (line > 0 ? "line " + std::to_string(line) + ", " : std::string()) +
                      (failure.column().empty() ? "" : "column " + failure.column() + ": ") + failure.what();
      camera.inputs = inputItems(inputs);
      report_->add(camera);
    }
  }

  int end(Output& out, OutputKind kind, int status) override {
    const std::string line = summaryLine();
    // One camera of the command line says it all on its own line.
    if (kind == OutputKind::Text && !paths_.source.empty()) {
      out.put(line);
      out.put('\n');
    }
    if (report_) writeReport(line);
    return passing_ == cameras_ ? status : std::max(status, 1);
  }

 private:
  static bool planReads(std::optional<Option> option) {
    if (!option) return false;
    for (const OptionUse& use : planOptionUses()) {
      if (use.option == *option) return true;
    }
    return false;
  }

  // The first column the command does not read names the camera; else its line.
  std::string nameOf(long line, const InputRow& inputs) const {
    if (idColumn_ && *idColumn_ < inputs.cells.size()) {
      const std::string_view id = trimmed(inputs.cells[*idColumn_]);
      if (!id.empty()) return std::string(id);
    }
    return line > 0 ? "line " + std::to_string(line) : "the camera";
  }

  std::vector<ReportItem> inputItems(const InputRow& inputs) const {
    std::vector<ReportItem> items;
    for (std::size_t i = 0; i < inputs.cells.size() && i < columns_.size(); ++i) {
      const std::string_view cell = trimmed(inputs.cells[i]);
      if (!cell.empty()) items.push_back({columns_[i], std::string(cell)});
    }
    return items;
  }

  void listNotPassing(const std::string& name) {
    if (notPassingNames_.size() < namesListed) notPassingNames_.push_back(name);
  }

  void drawViews(const std::string& name, long line) {
    std::string stem = fileStem(name);
    // Two cameras of one id keep a picture each.
    if (!stems_.insert(stem).second) stem += "-line-" + std::to_string(line);
    const std::filesystem::path dir(paths_.svgDir);
    writeWholeFile((dir / (stem + "-side.svg")).string(), planSideView(result_, run_, name, {}));
    writeWholeFile((dir / (stem + "-top.svg")).string(), planTopView(result_, run_, name));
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

  void writeReport(const std::string& summary) const {
    SiteReportHeading heading;
    heading.title = paths_.source.empty() ? "Camera plan" : "Camera plan: " + paths_.source;
    heading.summary = summary;
    heading.details = {{"Levels", std::string(run_.standard->year) + " set (px/m)"},
                       {"Units", std::string(run_.unitWord())}};
    std::ostringstream page;
    report_->write(page, heading);
    try {
      sys::replaceFile(paths_.html, page.str());
    } catch (const sys::SystemFailure& failure) {
      throw IoFailure(failure.what());
    }
  }

  RunOptions run_;
  ReportPaths paths_;
  PlanSolver solver_;
  PlanResult result_{};
  std::vector<std::string> columns_;
  std::optional<std::size_t> idColumn_;
  std::size_t cameras_ = 0;
  std::size_t passing_ = 0;
  std::size_t errors_ = 0;
  std::vector<std::string> notPassingNames_;
  std::optional<SiteReportWriter> report_;
  std::unordered_set<std::string> stems_;  // with --svg-dir only
};

}  // namespace

std::unique_ptr<RunSummary> makePlanSummary(const RunOptions& run, const ReportPaths& paths) {
  return std::make_unique<PlanSummary>(run, paths);
}

}  // namespace cli
