/*
 * Takes a command line from its arguments to an exit status. runProgram wraps the error sink and
 * turns failures of reading, writing, workers and memory into a message and someFailed. Inside it,
 * runChecked parses with CLI11, finds the chosen subcommand and passes it to runParsed, or to
 * runPlanner when the command computes no cases. runParsed checks the options, then takes one
 * route: a site, a run with a summary, one drawn case, or plain rows with or without pictures. Bad
 * usage travels as UsageFailure up to runChecked, which prints it with the help hint. Standard
 * output goes through one Output, flushed at the end of runChecked.
 */
#include "cli/program.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cases/run_options.hpp"
#include "cases/value_reading.hpp"
#include "cli/batch/batch.hpp"
#include "cli/batch/pipeline.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/levels_file.hpp"
#include "cli/case/usage_failure.hpp"
#include "cli/command_line.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/commands.hpp"
#include "cli/commands/run_observer.hpp"
#include "cli/help_text.hpp"
#include "cli/io/picture_files.hpp"
#include "cli/io/row_writer.hpp"
#include "cli/run_option_table.hpp"
#include "cli/site/plan_site.hpp"
#include "cli/site/planner_page.hpp"
#include "cli/usage_messages.hpp"
#include "optics/detail_levels.hpp"
#include "optics/units.hpp"
#include "plan/site_file.hpp"
#include "report/coverage_svg.hpp"

namespace cli {

using namespace plan;

namespace {

constexpr std::string_view usageHint = "Run with --help for more information.\n";

// Rethrown as UsageFailure, a bad levels file takes the same way out as a mistyped option: the
// message, the help hint and usageError.
void readLevelsFile(const std::string& path, LevelSet& into) {
  try {
    into.readFile(path);
  } catch (const LevelsFileError& failure) {
    throw UsageFailure(std::string("--levels: ") + failure.what());
  }
}

void writeUsageFailure(ByteSink& errors, const std::string& message) {
  errors.write(std::string(programName) + ": " + message + "\n" + std::string(usageHint));
}

// The case as usual, then its picture; "-" puts the picture alone on
// standard output.
int runAndDraw(const RunSetup& setup, const std::string& svgPath) {
  DiscardSink discarded;
  Output quiet(discarded);
  // RunSetup is built anew because its output has to be chosen at construction. The observer, the
  // job count and the drawing callback are not carried over and keep their defaults.
  const RunSetup drawn{setup.command,
                       setup.options,
                       setup.output,
                       setup.given,
                       namesStandardOutput(svgPath) ? quiet : setup.out,
                       setup.errors};
  const int status = runCommandLineCase(drawn);
  // A case that failed has no picture: coverage() is asked of the command after its case has
  // succeeded.
  if (status != allSucceeded) return status;
  std::ostringstream svg;
  report::writeCoverageSvg(svg, setup.command.coverage(setup.options));
  // This takes setup.out, not quiet, so that with "-" the picture still reaches the real standard
  // output while the text of the case was discarded.
  writeOutputFile(svgPath, svg.str(), setup.out);
  return status;
}

// The case of the command line, or the rows of the batch.
int runRows(RunSetup& setup, const RunValues& run, ByteSource& standardInput, ByteSink& errors) {
  // Empty means that --batch was not given, since runParsed has already refused a blank name.
  const std::string& batch = run[RunOption::Batch];
  if (batch.empty()) return runCommandLineCase(setup);
  // std::stoul throws on text that is not a number, and nothing up to runProgram catches that, so
  // the value must have passed checkRunValues first, as it does in runParsed.
  setup.jobs = run.has(RunOption::Jobs)
                   ? static_cast<unsigned>(std::stoul(std::string(trimmed(run[RunOption::Jobs]))))
                   : availableCores();
  const BatchFormat format =
      trimmed(run[RunOption::BatchFormat]) == "jsonl" ? BatchFormat::JsonLines : BatchFormat::Csv;
  if (batch == "-") {
    // Someone typing the rows may not know that they are awaited.
    if (standardInput.isTerminal()) {
      errors.write(std::string(programName) + ": waiting for the rows of the batch on the terminal (" +
                   (format == BatchFormat::Csv ? "a header line first" : "one JSON object a line") +
                   "); Ctrl-D ends them\n");
    }
    return runBatch(setup, standardInput, format);
  }
  // The optional lets the source outlive the try block, which covers the opening alone. A read
  // that fails later, in runBatch, therefore reaches runProgram and ends as someFailed instead of
  // usageError.
  std::optional<FdSource> file;
  try {
    file.emplace(FdSource::open(batch));
  } catch (const IoFailure& failure) {
    // Nothing can be run: as a usage error, though the options themselves were fine.
    errors.write(std::string(programName) + ": " + failure.what() + "\n");
    return usageError;
  }
  return runBatch(setup, *file, format);
}

// The result may point to the standard held by `levels`, so the caller owns the LevelSet and must
// keep it alive as long as the options are in use.
RunOptions runOptionsOf(const RunValues& run, LevelSet& levels) {
  RunOptions options;
  const std::string_view units = trimmed(run[RunOption::Units]);
  // Units that are absent or none of these three spellings give metric.
  const bool feet = units == "feet" || units == "foot" || units == "ft";
  options.units = feet ? optics::UnitsMode::Imperial : optics::UnitsMode::Metric;
  // The European adoption of the 2014 levels has the same figures.
  const std::string_view standard = trimmed(run[RunOption::Standard]);
  if (!standard.empty())
    options.standard = optics::findDetailStandard(standard == europeanAdoption ? "2014" : standard);
  options.standardChosen = run.has(RunOption::Standard) || run.has(RunOption::Levels);
  // Done after --standard, so the file's levels replace a named standard when both are given.
  if (run.has(RunOption::Levels)) {
    readLevelsFile(run[RunOption::Levels], levels);
    options.standard = &levels.standard();
  }
  return options;
}

// Where a run's report goes, and what it states of itself.
ReportPaths reportPaths(const RunValues& run, ByteSink& errors) {
  ReportPaths paths;
  paths.svgDir = run[RunOption::SvgDir];
  paths.html = run[RunOption::Html];
  paths.source = run[RunOption::Batch] == "-" ? "standard input" : run[RunOption::Batch];
  paths.errors = &errors;
  paths.title = run[RunOption::Title];
  paths.siteName = run[RunOption::SiteName];
  paths.designer = run[RunOption::Designer];
  paths.revision = run[RunOption::Revision];
  // Cuts the list at its commas, dropping blanks and empty entries. With "name, ,lens" the first
  // turn adds "name", the second finds only a blank and adds nothing, and the third finds no
  // comma, adds "lens" and empties `rest`, which ends the loop.
  for (std::string_view rest = run[RunOption::Show]; !rest.empty();) {
    const std::size_t comma = rest.find(',');
    const std::string_view column = trimmed(rest.substr(0, comma));
    if (!column.empty()) paths.shownColumns.emplace_back(column);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  // As typed: 2015 names the European adoption; a levels file names itself.
  if (!run.has(RunOption::Levels)) {
    paths.standardAsked = run.has(RunOption::Standard) ? std::string(trimmed(run[RunOption::Standard]))
                                                       : std::string(optics::defaultDetailStandard);
  }
  return paths;
}

// The site options of plan, as typed.
SiteRunOptions siteOptionsOf(const RunValues& run) {
  // Used in two ways: for the site run itself, and without --site to find a site option that was
  // given alone. The cameras' CSV comes from --batch, and jobs stays 0 when --jobs is absent.
  SiteRunOptions options;
  options.site = run[RunOption::Site];
  options.grid = run.has(RunOption::Grid);
  options.geojson = run[RunOption::Geojson];
  options.siteSvg = run[RunOption::SiteSvg];
  options.background = run[RunOption::Background];
  options.backgroundPlace = run[RunOption::BackgroundPlace];
  options.camerasCsv = run[RunOption::Batch];
  options.jobs = run.has(RunOption::Jobs)
                     ? static_cast<unsigned>(std::stoul(std::string(trimmed(run[RunOption::Jobs]))))
                     : 0;
  return options;
}

// plan --site: the site solved once, its text, map, GeoJSON and report.
int runSite(const RunSetup& setup, const RunValues& run, ByteSink& errors) {
  // These refusals come before the site is read, so nothing has been written when they throw.
  if (run[RunOption::Batch] == "-")
    throw UsageFailure("--site reads its cameras' CSV from a file, not standard input");
  if (run.has(RunOption::Json) || run.has(RunOption::Csv))
    throw UsageFailure("--site writes its zones and cameras as text; --geojson FILE has every figure");
  if (run.has(RunOption::SvgDir))
    throw UsageFailure("--site draws its map with --site-svg FILE, not --svg-dir");
  try {
    return runPlanSite(siteOptionsOf(run), setup.options, run[RunOption::Html], setup.out);
  } catch (const SiteFileError& failure) {
    // Reported without the help hint. As this returns and does not throw, runChecked still flushes
    // what was written to the output so far.
    errors.write(std::string(programName) + ": " + failure.what() + "\n");
    return usageError;
  }
}

int runParsed(Command& command, const ParsedCommandLine& parsed, ByteSource& standardInput, Output& out,
              ByteSink& errors) {
  const RunValues& run = parsed.run;
  // Must come before the values are used: the conversions further on rely on it.
  checkRunValues(run);
  // Declared before setup, whose options may point into it, and so destroyed after it.
  LevelSet levels;
  RunSetup setup{command, runOptionsOf(run, levels), OutputKind::Text, parsed.caseValues(command), out,
                 errors};
  // JSON wins when both --json and --csv are present.
  setup.output = run.has(RunOption::Json)  ? OutputKind::Json
                 : run.has(RunOption::Csv) ? OutputKind::Csv
                                           : OutputKind::Text;
  // Tells an option given as blank from one not given. Later code takes an empty value as absent,
  // so without these checks --svg-dir "" would run and quietly draw nothing.
  const auto givenEmpty = [&run](RunOption option) {
    return run.has(option) && trimmed(run[option]).empty();
  };
  if (givenEmpty(RunOption::Svg))
    throw UsageFailure("--svg: an empty file name; give a file, or - for standard output");
  if (givenEmpty(RunOption::SvgDir)) throw UsageFailure("--svg-dir: an empty directory name");
  if (givenEmpty(RunOption::Batch))
    throw UsageFailure("--batch: an empty file name; give a file, or - for standard input");
  if (givenEmpty(RunOption::Html))
    throw UsageFailure("--html: an empty file name; give a file, or - for standard output");
  const std::string& batch = run[RunOption::Batch];
  const std::string& svgDir = run[RunOption::SvgDir];
  // Four pairs are compared, before any output is written. The levels file has been read by now,
  // but the batch has not been opened, so writing over it would lose the rows.
  for (const RunOption input : {RunOption::Batch, RunOption::Levels}) {
    refuseInputAsOutput("--html", run[RunOption::Html], run[input]);
    refuseInputAsOutput("--svg", run[RunOption::Svg], run[input]);
  }

  if (run.has(RunOption::Site)) {
    if (givenEmpty(RunOption::Site)) throw UsageFailure("--site: an empty file name");
    return runSite(setup, run, errors);
  }
  if (const std::string_view lone = siteOptionWithoutSite(siteOptionsOf(run)); !lone.empty())
    throw UsageFailure(std::string(lone) + " goes with --site");

  // A command that sums up its run (plan) sees every case as it is
  // written, and draws its own views.
  if (const std::unique_ptr<RunSummary> summary = command.summary(setup.options, reportPaths(run, errors))) {
    // The observer is a borrowed pointer; the summary stays owned by this block, which the run
    // does not outlast.
    setup.observer = summary.get();
    // A report on standard output is written there alone.
    DiscardSink discarded;
    Output quiet(discarded);
    RunSetup reported{setup.command,
                      setup.options,
                      setup.output,
                      setup.given,
                      namesStandardOutput(run[RunOption::Html]) ? quiet : out,
                      errors};
    reported.observer = setup.observer;
    const int status = runRows(reported, run, standardInput, errors);
    // With usageError, as for a batch that cannot be opened, there is nothing to sum up and end()
    // is skipped. Otherwise end() gets the real output, not the quiet one, and decides the final
    // status. Either way the picture options below are not reached; --svg-dir went to the summary
    // through reportPaths.
    return status == usageError ? status : summary->end(out, setup.output, status);
  }
  if (run.has(RunOption::Svg)) {
    if (!batch.empty()) throw UsageFailure("--svg draws one case: it does not go with --batch");
    return runAndDraw(setup, run[RunOption::Svg]);
  }
  // The callback below holds references to these locals and to setup, so they must live until
  // runRows has returned.
  std::set<std::string> pictureNames;
  std::mutex pictureNamesMutex;  // the workers of a batch draw side by side
  std::optional<PictureDirectory> pictures;
  if (!svgDir.empty()) {
    if (batch.empty()) throw UsageFailure("--svg-dir draws the rows of a batch: give --svg for one case");
    pictures.emplace(svgDir);
    setup.drawn = [&pictures, &pictureNames, &pictureNamesMutex, &setup](const Command& drawnCommand,
                                                                         long line, const std::string& name) {
      std::ostringstream svg;
      report::writeCoverageSvg(svg, drawnCommand.coverage(setup.options));
      std::string file;
      {
        // Looking a name up and recording it must be one step, or two workers with equal names
        // could get the same file. Of two rows named "Gate", whichever comes second gets its line
        // added. Drawing and writing stay outside the lock so that workers do not wait for each
        // other there.
        const std::lock_guard lock(pictureNamesMutex);
        file = pictureFileName(name, line, pictureNames);
      }
      pictures->write(file, svg.str());
    };
  }
  const int status = runRows(setup, run, standardInput, errors);
  // Pictures that failed raise the status to at least someFailed; max keeps a status that is
  // already higher.
  return pictures && !pictures->finish(errors) ? std::max(status, someFailed) : status;
}

// planner: the page written, with the site given.
int runPlanner(const ParsedCommandLine& parsed, Output& out, ByteSink& errors) {
  const RunValues& run = parsed.run;
  if (run.has(RunOption::Output) && trimmed(run[RunOption::Output]).empty())
    throw UsageFailure("--output: an empty file name; give a file, or - for standard output");
  // operandFlag may be null, and its count separates an operand given as blank from one left out,
  // which is allowed.
  if (parsed.operandFlag != nullptr && parsed.operandFlag->count() > 0 && trimmed(parsed.operand).empty())
    throw UsageFailure("SITE: an empty file name");
  const PlannerRequest request{parsed.operand, run[RunOption::Output], run.has(RunOption::Open)};
  try {
    writePlannerPage(request, out);
    return allSucceeded;
  } catch (const SiteFileError& failure) {
    // As plan --site refuses it.
    errors.write(std::string(programName) + ": " + failure.what() + "\n");
    return usageError;
  } catch (const PlannerFailure& failure) {
    // Flushed first so that output already written comes before the message.
    out.flush();
    errors.write(std::string(programName) + ": " + failure.what() + "\n");
    return someFailed;
  }
}

int runChecked(int argc, const char* const* argv, ByteSource& standardInput, ByteSink& standardOutput,
               ByteSink& standardError) {
  std::vector<std::unique_ptr<Command>> commands = makeCommands();
  // parsed[i] belongs to commands[i]; the loop below relies on the two keeping the same order and
  // size.
  std::vector<ParsedCommandLine> parsed(commands.size());
  CLI::App app;
  describeProgram(app, commands, parsed);

  // Runs ahead of CLI11, so its message is the one shown when both would object.
  if (const std::optional<std::string> slip = commandLineSlip(argc, argv, commands)) {
    writeUsageFailure(standardError, *slip);
    return usageError;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 also reports --help and --version by throwing, with exit code 0; other codes are real
    // parse errors.
    if (error.get_exit_code() != 0) {
      writeUsageFailure(standardError, parseFailureText(error, app, commands));
      return usageError;
    }
    // --help or --version: what was asked for, on standard output.
    std::ostringstream out;
    std::ostringstream err;
    app.exit(error, out, err);
    standardOutput.write(out.str());
    standardError.write(err.str());
    return 0;
  }

  Output out(standardOutput);
  // Stands if no subcommand matches in the loop.
  int status = usageError;
  try {
    for (std::size_t i = 0; i < commands.size(); ++i) {
      if (!app.got_subcommand(std::string(commands[i]->name()))) continue;
      // Fills the run values that runParsed and runPlanner read, so it has to come before them.
      parsed[i].collectRunOptions();
      status = commands[i]->computesCases()
                   ? runParsed(*commands[i], parsed[i], standardInput, out, standardError)
                   : runPlanner(parsed[i], out, standardError);
    }
    // Inside the try, so that a failed last write is handled like a failure during the run.
    out.flush();
  } catch (const UsageFailure& failure) {
    // What a bad command line had begun to write (a CSV header) is dropped;
    // what went out before stays out.
    writeUsageFailure(standardError, failure.what());
    return usageError;
  } catch (const IoFailure&) {
    // The rows so far go out, if they can.
    try {
      // A second failure is swallowed here, so that the `throw` below passes on the first one,
      // which says what went wrong.
      out.flush();
    } catch (const IoFailure&) {
    }
    throw;
  }
  return status;
}

}  // namespace

int runProgram(int argc, const char* const* argv, ByteSource& standardInput, ByteSink& standardOutput,
               ByteSink& standardError) {
  // The handlers below write through this wrapper. An exception thrown inside one of them would
  // leave runProgram, as handlers of the same try do not catch for each other.
  ErrorsThatMayBeLost errors(standardError);
  try {
    return runChecked(argc, argv, standardInput, standardOutput, errors);
  } catch (const IoFailure& failure) {
    // A batch that cannot be read on, or output that cannot be written: what
    // was written stays written.
    errors.write(std::string(programName) + ": " + failure.what() + "\n");
    return someFailed;
  } catch (const WorkerFailure& failure) {
    errors.write(std::string(programName) + ": " + failure.what() + "\n");
    return someFailed;
  } catch (const std::bad_alloc&) {
    errors.write(std::string(programName) + ": out of memory\n");
    return someFailed;
  }
}

}  // namespace cli
