#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cli {

// The options that hold for a whole run, beside each command's case
// options: how to read, what to write, in which units. A new one goes
// before Jobs, or becomes it and lastRunOption; it gets a row below, and
// runParsed reads it.
enum class RunOption {
  Units,
  Standard,
  Levels,
  Json,
  Csv,
  Batch,
  BatchFormat,
  Svg,
  SvgDir,
  Html,
  Title,
  SiteName,
  Designer,
  Revision,
  Show,
  Site,
  Grid,
  Geojson,
  SiteSvg,
  Background,
  BackgroundPlace,
  Output,
  Open,
  Jobs,
};
inline constexpr RunOption lastRunOption = RunOption::Jobs;

// Which commands take a run option.
enum class Takes {
  Every,     // every command that computes cases
  Planner,   // the one that writes the planner page
  Levels,    // those that judge detail levels (--standard)
  Pictures,  // those that draw one case as a picture
  Summary,   // those that sum up their run in a report (plan)
};

// One run option: its name, what it holds, its help, which commands take it.
// Two rows may share an option where commands of two kinds read it in their
// own ways (--svg-dir: a picture a row, or a report's views). The command
// line, the help and the shell completions are all made from these rows.
struct RunOptionRow {
  RunOption option;
  std::string_view name;
  std::string_view placeholder;  // empty: a flag
  Takes takes;
  std::string_view help;  // with an example
  // For an option of a few words: whether the text is one, and what the
  // refusal says it takes.
  bool (*accepts)(std::string_view text) = nullptr;
  std::string_view takesWhat = {};
  // The option it cannot be given with.
  std::optional<RunOption> excludes = {};
  // Its one-letter name as well (-o), or none.
  char shortName = 0;
};

inline constexpr std::size_t runOptionCount = static_cast<std::size_t>(lastRunOption) + 1;
constexpr std::size_t slot(RunOption option) { return static_cast<std::size_t>(option); }

// Every row, in the order the help lists them.
extern const std::span<const RunOptionRow> runOptionRows;

// A row's help as the help shows it (the levels of each set listed for
// --standard).
std::string runOptionHelp(const RunOptionRow& row);

// The run options as typed: the text of each, and whether it was given.
struct RunValues {
  std::array<std::string, runOptionCount> text;
  std::array<bool, runOptionCount> given{};

  const std::string& operator[](RunOption option) const { return text[slot(option)]; }
  bool has(RunOption option) const { return given[slot(option)]; }
};

// Raises UsageFailure for a value a row refuses, or two options that
// exclude each other.
void checkRunValues(const RunValues& values);

inline constexpr std::string_view europeanAdoption = "2015";
// The cores a batch is spread on at most.
inline constexpr unsigned mostJobs = 4096;

}  // namespace cli
