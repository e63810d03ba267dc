#include "cli/program.hpp"

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch/batch.hpp"
#include "cli/batch/pipeline.hpp"
#include "cli/case/levels_file.hpp"
#include "cli/case/value_reading.hpp"
#include "cli/commands/commands.hpp"
#include "cli/picture_files.hpp"
#include "cli/usage_messages.hpp"
#include "optics/detail_levels.hpp"
#include "report/coverage_svg.hpp"
#include "sys/atomic_file.hpp"
#include "sys/system_failure.hpp"
#include "version.hpp"

namespace cli {

namespace {

constexpr std::string_view programName = "teleopt-calc";
constexpr std::string_view usageHint = "Run with --help for more information.\n";
// Descriptions are wrapped to this width beside the option names.
constexpr std::size_t helpWidth = 48;

constexpr std::string_view programDescription =
    "teleopt-calc: CCTV lens calculations from the command line, one case or many";

constexpr std::string_view programFooter =
    "Distances and object sizes are in metres, or feet with --units feet; lenses and\n"
    "sensors in mm. Every command takes --json or --csv for its output and --batch FILE\n"
    "for many cases; COMMAND --help explains its options.\n"
    "\n"
    "Exit status: 0 every case succeeded, 1 some case failed, 2 a usage error.\n"
    "\n"
    "Examples:\n"
    "  teleopt-calc fov --format 1/2 --distance 10 --lens 8\n"
    "  teleopt-calc fov --batch site.csv --csv > site-fov.csv\n"
    "  teleopt-calc dori --format 1/2.8 --resolution 3840x2160 --lens 6 --standard 2014";

constexpr std::string_view unitsHelp =
    "Units of distances and object sizes: metres (default) or feet; lenses and sensors are always in mm. "
    "Example: --units feet";
constexpr std::string_view jsonHelp =
    "Write one JSON object a case (JSON Lines for a batch), the unit in every field name; infinity is null "
    "with a flag.";
constexpr std::string_view csvHelp =
    "Write CSV: a header line, then one line a case, the input columns first.";
constexpr std::string_view batchHelp =
    "Read the cases from FILE, - for standard input: CSV whose header names the options, such as "
    "format,distance,lens (or format;distance;lens with decimal commas, as spreadsheets write it where the "
    "decimal mark is a comma: told from the header); an option given here fills a column the file lacks. A "
    "bad row gives an error row "
    "and one line on standard error, and the rest go on. Example: --batch cameras.csv";
constexpr std::string_view svgHelp =
    "Also draw the case as an SVG top view to FILE, - for standard output (then only the picture is written "
    "there): the camera and its field, whose far edge lies straight across the axis as the density depends "
    "on the distance along it; for dori and density a band per detail level out to the farthest distance it "
    "holds, with its px/m; for density the distance asked about; a scale bar. The file is replaced whole or "
    "not at all. Example: --svg gate.svg";
constexpr std::string_view svgDirHelp =
    "With --batch, draw each good row as with --svg into DIR (made if missing), one file a row named by its "
    "first column that no option reads, else line-N: NAME.svg, with every character but letters, digits, "
    "'-', '_' and '.' (and a leading '.') made '_', and -line-N added to a name already used. Example: "
    "--svg-dir pictures";
constexpr std::string_view jobsHelp =
    "Compute a batch on N cores side by side (default: every core this run may use; 1 reads, computes and "
    "writes one row after another). The output is the same. Example: --jobs 4";
constexpr std::string_view batchFormatHelp =
    "csv (default) or jsonl: one JSON object a line, named as the options. Example: --batch-format jsonl";

constexpr std::string_view europeanAdoption = "2015";

constexpr std::string_view levelsHelp =
    "In place of --standard: a client's own ladder of detail levels, or the figures of a standard's text, "
    "from a CSV file of name,px/m lines (a header line allowed); the set is named after the file. "
    "plan reads a third column, max_angle: the steepest view of the target in degrees, or none; without "
    "it, a level of 125 px/m or more judges the face, up to 30 degrees (15 from 250 px/m), a level below "
    "that a whole person, at any angle. Example: --levels site-levels.csv";

void readLevelsFile(const std::string& path, LevelSet& into) {
  try {
    into.readFile(path);
  } catch (const LevelsFileError& failure) {
    throw UsageFailure(std::string("--levels: ") + failure.what());
  }
}

std::string standardHelp() {
  std::string help = "The set of detail levels, in pixels per metre:";
  for (const optics::DetailStandard& standard : optics::detailStandards) {
    help += " " + std::string(standard.year) + " (";
    for (const optics::DetailLevel& level : standard.levels) {
      if (&level != standard.levels.data()) help += ", ";
      help += std::string(level.name) + " ";
      std::ostringstream figure;
      figure << level.pixelsPerMetre;
      help += figure.str();
    }
    help += ")";
    help += standard.year == optics::defaultDetailStandard ? ", the default;" : ";";
  }
  help.back() = '.';
  return help +
         " 2015 is the European adoption of the 2014 levels, the same figures. US spellings (recognize, "
         "characterize, scrutinize) name the same levels. Example: --standard 2014";
}

// Words to lines of at most width characters; an example starts a line of
// its own, so that it can be read and copied whole.
std::string wrapped(std::string_view text, std::size_t width = helpWidth) {
  constexpr std::string_view exampleMark = " Example: ";
  if (const std::size_t example = text.find(exampleMark); example != std::string_view::npos)
    return wrapped(text.substr(0, example), width) + "\n" + wrapped(text.substr(example + 1), width);
  std::string out;
  std::size_t lineLength = 0;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    if (lineLength > 0 && lineLength + 1 + word.size() > width) {
      out += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      out += ' ';
      ++lineLength;
    }
    out += word;
    lineLength += word.size();
    if (blank == std::string_view::npos) break;
    text.remove_prefix(blank + 1);
  }
  return out;
}

// The list of commands gives each its one-line summary, where CLI11 would
// give its whole description; the manual page is made from these lines.
class HelpFormatter : public CLI::Formatter {
 public:
  void summarise(const Command& command) {
    summaries_.emplace(std::string(command.name()), std::string(command.summary()));
  }
  std::string make_subcommand(const CLI::App* sub) const override {
    const auto summary = summaries_.find(sub->get_name());
    if (summary == summaries_.end()) return CLI::Formatter::make_subcommand(sub);
    return listedCommand(sub->get_display_name(true), summary->second, get_column_width());
  }

 private:
  // The name in a column of the given width, the summary beside it, as
  // CLI11 lays out the rows of its own lists.
  static std::string listedCommand(const std::string& name, const std::string& summary, std::size_t width) {
    std::string row = "  " + name;
    if (!summary.empty() && row.size() >= width) {
      row += '\n';
      row.append(width, ' ');
    } else if (row.size() < width) {
      row.resize(width, ' ');
    }
    for (const char c : summary) {
      row += c;
      if (c == '\n') row.append(width, ' ');
    }
    return row + '\n';
  }

  std::map<std::string, std::string> summaries_;
};

// What the command line of one command holds once parsed.
struct ParsedCommandLine {
  std::array<std::string, optionCount> caseOptions;
  std::array<CLI::Option*, optionCount> caseOptionFlags{};
  std::string units = "metres";
  std::string standard = std::string(optics::defaultDetailStandard);
  std::string levels;
  bool json = false;
  bool csv = false;
  std::string batch;
  std::string batchFormat = "csv";
  std::string svg;
  std::string svgDir;
  CLI::Option* batchFlag = nullptr;
  CLI::Option* svgDirFlag = nullptr;
  CLI::Option* svgFlag = nullptr;
  unsigned jobs = 0;  // every core
  std::string html;
  CLI::Option* htmlFlag = nullptr;
};

void addCommand(CLI::App& app, Command& command, ParsedCommandLine& parsed) {
  CLI::App* sub = app.add_subcommand(std::string(command.name()), wrapped(command.description(), 78));
  sub->group("Commands");
  sub->footer(std::string(command.examples()));
  for (const OptionUse& use : command.options()) {
    const OptionInfo& info = optionInfos[slot(use.option)];
    parsed.caseOptionFlags[slot(use.option)] =
        sub->add_option("--" + std::string(info.name), parsed.caseOptions[slot(use.option)],
                        wrapped(use.need != Need::Required ? std::string(use.help)
                                : use.unless ? "Required unless --" + std::string(optionName(*use.unless)) +
                                                   ". " + std::string(use.help)
                                             : "Required. " + std::string(use.help)))
            ->type_name(std::string(info.placeholder));
  }
  sub->add_option("--units", parsed.units, wrapped(unitsHelp))
      ->type_name("metres|feet")
      ->check(CLI::IsMember({"metres", "meters", "m", "feet", "foot", "ft"}).description(""));
  if (command.usesStandard()) {
    std::vector<std::string> years;
    years.reserve(optics::detailStandards.size());
    for (const optics::DetailStandard& standard : optics::detailStandards) years.emplace_back(standard.year);
    years.emplace_back(europeanAdoption);
    CLI::Option* standard = sub->add_option("--standard", parsed.standard, wrapped(standardHelp()))
                                ->type_name("2014|2015|2025")
                                ->check(CLI::IsMember(years).description(""));
    sub->add_option("--levels", parsed.levels, wrapped(levelsHelp))->type_name("FILE")->excludes(standard);
  }
  CLI::Option* json = sub->add_flag("--json", parsed.json, wrapped(jsonHelp));
  CLI::Option* csv = sub->add_flag("--csv", parsed.csv, wrapped(csvHelp));
  json->excludes(csv);
  parsed.batchFlag = sub->add_option("--batch", parsed.batch, wrapped(batchHelp))->type_name("FILE");
  if (command.drawsCoverage()) {
    parsed.svgFlag = sub->add_option("--svg", parsed.svg, wrapped(svgHelp))->type_name("FILE");
    parsed.svgDirFlag = sub->add_option("--svg-dir", parsed.svgDir, wrapped(svgDirHelp))->type_name("DIR");
  }
  if (command.summary({}, {}) != nullptr) {
    parsed.svgDirFlag =
        sub->add_option("--svg-dir", parsed.svgDir, wrapped(reportSvgDirHelp))->type_name("DIR");
    parsed.htmlFlag = sub->add_option("--html", parsed.html, wrapped(reportHtmlHelp))->type_name("FILE");
  }
  sub->add_option("--batch-format", parsed.batchFormat, wrapped(batchFormatHelp))
      ->type_name("csv|jsonl")
      ->check(CLI::IsMember({"csv", "jsonl"}).description(""));
  sub->add_option("--jobs", parsed.jobs, wrapped(jobsHelp))->type_name("N")->check(CLI::Range(1U, 4096U));
}

void writeUsageFailure(ByteSink& errors, const std::string& message) {
  errors.write(std::string(programName) + ": " + message + "\n" + std::string(usageHint));
}

// The case as usual, then its picture; "-" puts the picture alone on
// standard output.
int runAndDraw(const RunSetup& setup, const std::string& svgPath) {
  DiscardSink discarded;
  Output quiet(discarded);
  const RunSetup drawn{setup.command,
                       setup.options,
                       setup.output,
                       setup.given,
                       namesStandardOutput(svgPath) ? quiet : setup.out,
                       setup.errors};
  const int status = runCommandLineCase(drawn);
  if (status != allSucceeded) return status;
  std::ostringstream svg;
  report::writeCoverageSvg(svg, setup.command.coverage(setup.options));
  writeOutputFile(svgPath, svg.str(), setup.out);
  return status;
}

// The case of the command line, or the rows of the batch.
int runRows(RunSetup& setup, const ParsedCommandLine& parsed, ByteSource& standardInput, ByteSink& errors) {
  if (parsed.batch.empty()) return runCommandLineCase(setup);
  setup.jobs = parsed.jobs > 0 ? parsed.jobs : availableCores();
  const BatchFormat format = parsed.batchFormat == "jsonl" ? BatchFormat::JsonLines : BatchFormat::Csv;
  if (parsed.batch == "-") return runBatch(setup, standardInput, format);
  std::optional<FdSource> file;
  try {
    file.emplace(FdSource::open(parsed.batch));
  } catch (const IoFailure& failure) {
    // Nothing can be run: as a usage error, though the options themselves were fine.
    errors.write(std::string(programName) + ": " + failure.what() + "\n");
    return usageError;
  }
  return runBatch(setup, *file, format);
}

int runParsed(Command& command, const ParsedCommandLine& parsed, ByteSource& standardInput, Output& out,
              ByteSink& errors) {
  RunSetup setup{command, {}, OutputKind::Text, {}, out, errors};
  const bool feet = parsed.units == "feet" || parsed.units == "foot" || parsed.units == "ft";
  setup.options.units = feet ? optics::UnitsMode::Imperial : optics::UnitsMode::Metric;
  // The European adoption of the 2014 levels has the same figures.
  setup.options.standard =
      optics::findDetailStandard(parsed.standard == europeanAdoption ? "2014" : parsed.standard);
  LevelSet levels;
  if (!parsed.levels.empty()) {
    readLevelsFile(parsed.levels, levels);
    setup.options.standard = &levels.standard();
  }
  setup.output = parsed.json ? OutputKind::Json : parsed.csv ? OutputKind::Csv : OutputKind::Text;
  for (std::size_t i = 0; i < optionCount; ++i) {
    if (parsed.caseOptionFlags[i] == nullptr || parsed.caseOptionFlags[i]->count() == 0) continue;
    setup.given[i] = trimmed(parsed.caseOptions[i]);
    // Left out, the option would take its default: an empty one is a slip.
    if (setup.given[i].empty())
      throw UsageFailure("--" + std::string(optionInfos[i].name) + ": an empty value");
  }
  const auto givenEmpty = [](const CLI::Option* flag, const std::string& value) {
    return flag != nullptr && flag->count() > 0 && trimmed(value).empty();
  };
  if (givenEmpty(parsed.svgFlag, parsed.svg))
    throw UsageFailure("--svg: an empty file name; give a file, or - for standard output");
  if (givenEmpty(parsed.svgDirFlag, parsed.svgDir)) throw UsageFailure("--svg-dir: an empty directory name");
  if (givenEmpty(parsed.htmlFlag, parsed.html))
    throw UsageFailure("--html: an empty file name; give a file, or - for standard output");
  for (const std::string* input : {&parsed.batch, &parsed.levels}) {
    refuseInputAsOutput("--html", parsed.html, *input);
    refuseInputAsOutput("--svg", parsed.svg, *input);
  }
  if (givenEmpty(parsed.batchFlag, parsed.batch))
    throw UsageFailure("--batch: an empty file name; give a file, or - for standard input");

  // A command that sums up its run (plan) sees every case as it is
  // written, and draws its own views.
  const std::string source = parsed.batch == "-" ? "standard input" : parsed.batch;
  if (const std::unique_ptr<RunSummary> summary =
          command.summary(setup.options, {parsed.svgDir, parsed.html, source, &errors})) {
    setup.observer = summary.get();
    // A report on standard output is written there alone.
    DiscardSink discarded;
    Output quiet(discarded);
    RunSetup reported{setup.command,
                      setup.options,
                      setup.output,
                      setup.given,
                      namesStandardOutput(parsed.html) ? quiet : out,
                      errors};
    reported.observer = setup.observer;
    const int status = runRows(reported, parsed, standardInput, errors);
    return status == usageError ? status : summary->end(out, setup.output, status);
  }
  if (!parsed.svg.empty()) {
    if (!parsed.batch.empty()) throw UsageFailure("--svg draws one case: it does not go with --batch");
    return runAndDraw(setup, parsed.svg);
  }
  std::set<std::string> pictureNames;
  std::mutex pictureNamesMutex;  // the workers of a batch draw side by side
  std::optional<PictureDirectory> pictures;
  if (!parsed.svgDir.empty()) {
    if (parsed.batch.empty())
      throw UsageFailure("--svg-dir draws the rows of a batch: give --svg for one case");
    pictures.emplace(parsed.svgDir);
    setup.drawn = [&pictures, &pictureNames, &pictureNamesMutex, &setup](const Command& drawnCommand,
                                                                         long line, const std::string& name) {
      std::ostringstream svg;
      report::writeCoverageSvg(svg, drawnCommand.coverage(setup.options));
      std::string file;
      {
        const std::lock_guard lock(pictureNamesMutex);
        file = pictureFileName(name, line, pictureNames);
      }
      pictures->write(file, svg.str());
    };
  }
  const int status = runRows(setup, parsed, standardInput, errors);
  return pictures && !pictures->finish(errors) ? std::max(status, someFailed) : status;
}

int runChecked(int argc, const char* const* argv, ByteSource& standardInput, ByteSink& standardOutput,
               ByteSink& standardError) {
  std::vector<std::unique_ptr<Command>> commands = makeCommands();
  std::vector<ParsedCommandLine> parsed(commands.size());

  CLI::App app(wrapped(programDescription, 78), std::string(programName));
  app.set_version_flag("--version", std::string(programName) + " " + std::string(teleopt::version));
  app.require_subcommand(1);
  const auto formatter = std::make_shared<HelpFormatter>();
  formatter->label("SUBCOMMAND", "COMMAND");
  for (const auto& command : commands) formatter->summarise(*command);
  app.formatter(formatter);
  app.footer(std::string(programFooter));
  for (std::size_t i = 0; i < commands.size(); ++i) addCommand(app, *commands[i], parsed[i]);

  if (const std::optional<std::string> unknown = unknownCommand(argc, argv, commands)) {
    writeUsageFailure(standardError, *unknown);
    return usageError;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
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
  int status = usageError;
  try {
    for (std::size_t i = 0; i < commands.size(); ++i) {
      if (app.got_subcommand(std::string(commands[i]->name())))
        status = runParsed(*commands[i], parsed[i], standardInput, out, standardError);
    }
    out.flush();
  } catch (const UsageFailure& failure) {
    out.flush();
    writeUsageFailure(standardError, failure.what());
    return usageError;
  } catch (const IoFailure&) {
    // The rows so far go out, if they can.
    try {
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
