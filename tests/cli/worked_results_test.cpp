// The worked results of the interactive calculators, run both ways: through
// the pages of teleopt on a scripted terminal, and through teleopt-calc. The
// text output must hold the page's result lines, and the numbers of the JSON
// and CSV output, filled into the page's templates, must give those lines too.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calculation_context.hpp"
#include "calc/calculator_pages.hpp"
#include "calc_run.hpp"
#include "chart/calculation_chart.hpp"
#include "console/console.hpp"
#include "console/failure.hpp"
#include "console/screen.hpp"
#include "format/number_text.hpp"
#include "format/result_lines.hpp"
#include "format/template.hpp"
#include "optics/units.hpp"
#include "support/screen_dump.hpp"
#include "support/scripted_terminal.hpp"
#include "sys/run_end.hpp"

using optics::UnitsMode;

namespace {

// The interactive program's calculators on a scripted terminal.
struct Pages {
  // The order of these members counts: they are made from top to bottom, the console from the
  // terminal and the desk from the four before it.
  console::ScriptedTerminal terminal;
  console::Console console{terminal};
  UnitsMode units = UnitsMode::Metric;
  calc::CalculationContext context;
  chart::CalculationChart chart;
  calc::Desk desk{console, units, context, chart};

  // Types the keys and runs the page until it returns or waits for more.
  void run(const std::string& keys, const std::function<void()>& page) {
    // All the keys are queued before the page starts, as nothing can be typed while it runs. An
    // end of the program is a normal way out here, and what was drawn stays on the console for
    // rows() to read.
    terminal.type(keys);
    try {
      page();
    } catch (const console::ProgramEnd&) {
    }
  }

  std::vector<std::string> rows() const {
    std::vector<std::string> rows;
    // Screen rows count from 1, so row 1 becomes element 0 of the result.
    for (int row = 1; row <= console::screenRows; ++row)
      rows.push_back(testing_support::rowText(console.screen(), row));
    return rows;
  }
};

std::string withoutTrailingBlanks(std::string line) {
  // For a line of nothing but blanks the search gives npos, and adding 1 wraps it to 0, so the
  // whole line is erased as it should be.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// A field of the output by name, as text; CSV has the input columns in place
// of the echoed inputs.
using Fields = std::function<std::string(const std::string&)>;

// Read back as a float before it goes into a template, so the template and not the output's own
// spelling decides how many digits are shown.
float number(const Fields& get, const std::string& name) { return cli_test::readFloat(get(name)); }

// Fills a template and trims it, so that blanks which only pad the template cannot make a
// comparison fail.
std::string line(std::string_view templateText, std::initializer_list<format::Value> values) {
  return withoutTrailingBlanks(format::joinPieces(format::fillTemplate(templateText, values)));
}

// The page's result lines from the output's numbers, through the page's
// templates.
using Rebuild =
    std::function<std::vector<std::string>(const Fields&, std::string_view unit, const std::string& u)>;

// The unit is the word shown in a line, while u is the ending of a field's name: in feet the
// distance is read from distance_ft. The rebuilders are objects of type Rebuild, not bare lambdas,
// because the cases keep references to them.
const Rebuild focalLines = [](const Fields& get, std::string_view unit, const std::string& u) {
  const float lens = number(get, "lens_mm");
  return std::vector<std::string>{
      line(format::proposedLensLine, {lens}),
      line(format::lensAtDistanceLine, {lens, number(get, "distance_" + u), unit}),
      line(format::proposedAreaLine, {number(get, "field_width_" + u), unit, format::areaWideWord,
                                      number(get, "field_height_" + u), unit, format::areaHighWord})};
};

const Rebuild fovLines = [](const Fields& get, std::string_view unit, const std::string& u) {
  return std::vector<std::string>{
      line(format::lensAtDistanceLine, {number(get, "lens_mm"), number(get, "distance_" + u), unit}),
      line(format::areaLine,
           {number(get, "field_width_" + u), unit, number(get, "field_height_" + u), unit})};
};

const Rebuild dofLines = [](const Fields& get, std::string_view unit, const std::string& u) {
  std::vector<std::string> lines{
      line(format::focusLine, {number(get, "lens_mm"), number(get, "distance_" + u), unit}),
      line(format::nearLimitLine, {number(get, "fstop"), number(get, "near_" + u), unit})};
  // The far limit is read only when it is finite. A line is added either way, so the number of
  // lines does not depend on the answer.
  lines.push_back(get("far_infinite") == "true"
                      ? std::string(format::infinityLine)
                      : line(format::farLimitLine, {number(get, "far_" + u), unit}));
  return lines;
};

const Rebuild convertLines = [](const Fields& get, std::string_view, const std::string&) {
  // The line names the 1/2 inch lens first whichever way the conversion went. From 1/2 inch the
  // typed 8 comes first; from 2/3 inch the typed 16 comes second, after the converted lens.
  const bool fromHalf = get("from") == "1/2";
  const float typed = number(get, "lens_mm");
  const float converted = number(get, "to_lens_mm");
  return std::vector<std::string>{
      withoutTrailingBlanks(std::string(format::conversionHeadingLine)),
      withoutTrailingBlanks(std::string(format::conversionRuleLine)),
      line(format::equivalentLensesLine, {fromHalf ? typed : converted, fromHalf ? converted : typed})};
};

const Rebuild monitorLines = [](const Fields& get, std::string_view unit, const std::string& u) {
  std::vector<std::string> lines{
      line(format::monitorViewLine, {number(get, "lens_mm"), number(get, "distance_" + u), unit})};
  // A person who does not fit gets two other lines in place of the size on the screen and the
  // monitor. Both ways give three lines in all, which the counting of page lines in the test
  // relies on.
  if (get("person_fits") == "false") {
    lines.push_back(line(format::timesBiggerLine, {number(get, "times_bigger")}));
    lines.push_back(line(format::percentSeenLine, {number(get, "percent_seen")}));
    return lines;
  }
  // The size on the screen has a field of its own for each unit, in inches for feet and in
  // centimetres for metres, so the usual ending u does not serve here.
  lines.push_back(u == "ft" ? line(format::personInchesLine, {number(get, "person_on_screen_in")})
                            : line(format::personCentimetresLine, {number(get, "person_on_screen_cm")}));
  lines.push_back(std::string(format::monitorSizeBefore) +
                  format::plainNumberText(number(get, "monitor_in")) + std::string(format::monitorSizeAfter));
  return lines;
};

const Rebuild magnifyLines = [](const Fields& get, std::string_view, const std::string&) {
  return std::vector<std::string>{
      line(format::magnificationLine, {number(get, "magnification"), number(get, "monitor_in")})};
};

// The CSV output names the inputs by their options.
const std::map<std::string, std::string> csvInputColumns{
    {"lens_mm", "lens"}, {"distance_m", "distance"}, {"distance_ft", "distance"},
    {"fstop", "fstop"},  {"monitor_in", "monitor"},  {"from", "from"},
};

// One calculation described twice: page plays the keys and args are the matching command line. The
// units and the output form are left out of args, as the test adds them.
struct WorkedCase {
  const char* name;
  UnitsMode units;
  std::function<void(Pages&)> page;
  std::vector<std::string> args;
  // A reference, so it must be bound to one of the rebuilders above; a lambda written in the table
  // would become a temporary that is gone before the case is run.
  const Rebuild& rebuild;
};

// The keys are captured by value because the function returned is called long after this one has
// ended. The inner lambda may take references, as it runs before p.run returns.
std::function<void(Pages&)> focal(std::string keys) {
  return [keys](Pages& p) { p.run(keys, [&] { calc::runFocalLengthCalculator(p.desk); }); };
}
std::function<void(Pages&)> fov(std::string keys) {
  return
      [keys](Pages& p) { p.run(keys, [&] { calc::runFieldOfViewCalculator(p.desk, calc::Entry::Menu); }); };
}
std::function<void(Pages&)> dof(std::string keys) {
  return
      [keys](Pages& p) { p.run(keys, [&] { calc::runDepthOfFieldCalculator(p.desk, calc::Entry::Menu); }); };
}
// This page takes the console alone, without the desk, so the units of a case play no part in it.
std::function<void(Pages&)> convert(std::string keys) {
  return [keys](Pages& p) { p.run(keys, [&] { calc::runFormatConversion(p.console); }); };
}
// A field of view left with M, then the monitor view.
std::function<void(Pages&)> monitorView(std::string fovKeys, std::string monitorKey) {
  // Both runs share one Pages, so the monitor page can take up the field of view that the first
  // page left. The command has no page before it and must be given that field as an option.
  return [=](Pages& p) {
    p.run(fovKeys + "m", [&] { calc::runFieldOfViewCalculator(p.desk, calc::Entry::Menu); });
    p.run(monitorKey, [&] { calc::runMonitorView(p.desk); });
  };
}
// A field of view left with Space, then the magnification page.
std::function<void(Pages&)> magnification(std::string fovKeys, std::string monitorKey) {
  return [=](Pages& p) {
    p.run(fovKeys + " ", [&] { calc::runFieldOfViewCalculator(p.desk, calc::Entry::Menu); });
    p.run(monitorKey, [&] { calc::runMonitorMagnification(p.desk); });
  };
}

TEST(WorkedResults, TeleoptCalcShowsWhatTheInteractivePagesShow) {
  const UnitsMode feet = UnitsMode::Imperial;
  const UnitsMode metres = UnitsMode::Metric;
  // The keys and the arguments of a case must say the same thing. In the first one, b picks 1/2
  // inch, 50 is the distance and w10 the width, with a carriage return to end each number. In the
  // second, Enter alone at the format stands for b.
  const std::vector<WorkedCase> cases{
      {"focal 1/2 inch, 50 ft, 10 ft wide: 25 mm",
       feet,
       focal(" b50\rw10\r"),
       {"focal", "--format", "1/2", "--distance", "50", "--width", "10"},
       focalLines},
      {"focal, a focal length equal to a lens",
       metres,
       focal(" \r10\rw4\r"),
       {"focal", "--format", "b", "--distance", "10", "--width", "4"},
       focalLines},
      {"focal by height, 1 inch",
       metres,
       focal(" d10\rh2\r"),
       {"focal", "--format", "1", "--distance", "10", "--height", "2"},
       focalLines},
      {"fov 2/3 inch, 20 m, 50 mm",
       metres,
       fov(" c20\r50\r"),
       {"fov", "--format", "2/3", "--distance", "20", "--lens", "50"},
       fovLines},
      {"fov 1/2 inch, 100 ft, 25 mm",
       feet,
       fov(" b100\r25\r"),
       {"fov", "--format", "b", "--distance", "100", "--lens", "25"},
       fovLines},
      {"fov 1 inch, 1 m, 400 mm",
       metres,
       fov(" d1\r400\r"),
       {"fov", "--format", "d", "--distance", "1", "--lens", "400"},
       fovLines},
      {"dof 1/2 inch, 50 mm, f/1.8, 10 m",
       metres,
       dof(" b10\r50\rb"),
       {"dof", "--format", "1/2", "--distance", "10", "--lens", "50", "--fstop", "1.8"},
       dofLines},
      {"dof to infinity",
       metres,
       dof(" b10\r8\ra"),
       {"dof", "--format", "1/2", "--distance", "10", "--lens", "8", "--fstop", "1.4"},
       dofLines},
      {"dof 2/3 inch in feet",
       feet,
       dof(" c30\r12\ra"),
       {"dof", "--format", "2/3", "--distance", "30", "--lens", "12", "--fstop", "1.4"},
       dofLines},
      {"dof with a typed F-stop",
       metres,
       dof(" a3\r6\rc22\r"),
       {"dof", "--format", "a", "--distance", "3", "--lens", "6", "--fstop", "22"},
       dofLines},
      {"convert 8 mm from 1/2 inch",
       metres,
       convert(" a8\r"),
       {"convert", "--from", "1/2", "--lens", "8"},
       convertLines},
      {"convert 16 mm from 2/3 inch",
       metres,
       convert(" \r16\r"),
       {"convert", "--from", "2/3", "--lens", "16"},
       convertLines},
      {"monitor view, a person taller than the field",
       metres,
       monitorView(" b4\r16\r", "a"),
       {"monitor", "--field-height", "1.2", "--monitor", "9", "--lens", "16", "--distance", "4"},
       monitorLines},
      {"monitor view, a person who fits",
       metres,
       monitorView(" b4\r8\r", "b"),
       {"monitor", "--field-height", "2.4", "--monitor", "12", "--lens", "8", "--distance", "4"},
       monitorLines},
      {"monitor view in feet, a person just as tall as the field",
       feet,
       monitorView(" b10\r8\r", "a"),
       {"monitor", "--field-height", "6", "--monitor", "9", "--lens", "8", "--distance", "10"},
       monitorLines},
      {"magnification on 9 inch",
       metres,
       magnification(" b4\r8\r", "a"),
       {"magnify", "--field", "3.2x2.4", "--monitor", "9"},
       magnifyLines},
      {"magnification on 13 inch",
       metres,
       magnification(" b4\r8\r", "c"),
       {"magnify", "--field", "3.2x2.4", "--monitor", "13"},
       magnifyLines},
  };

  for (const WorkedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pages pages;
    // Set before the page is run, so that it asks and answers in the units of the case.
    pages.units = c.units;
    c.page(pages);
    const std::vector<std::string> screen = pages.rows();
    // Looks for the lines from the top down, each from the row where the last one was found. Their
    // order is checked this way, while headings and prompts may stand between them. Once a line is
    // missing the search is at the end, so the lines after it are reported too.
    const auto onScreen = [&](const std::vector<std::string>& expected) {
      std::size_t row = 0;
      for (const std::string& line : expected) {
        while (row < screen.size() && screen[row] != withoutTrailingBlanks(line)) ++row;
        EXPECT_LT(row, screen.size()) << "not on the page: \"" << line << '"';
      }
    };

    std::vector<std::string> args = c.args;
    // The units are named only for feet, so the metre cases also check that metres are the
    // default.
    if (c.units == feet) args.insert(args.end(), {"--units", "feet"});
    const std::string u = c.units == feet ? "ft" : "m";
    const std::string_view unit = optics::unitWord(c.units);

    const cli_test::CalcRun text = cli_test::runCalc(args);
    // A fatal failure here ends the whole test, so the cases after this one are not run.
    ASSERT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> textLines = cli_test::lines(text.out);
    // Fills the templates with zeros just to count the lines the page has; their text is thrown
    // away. A zero is neither "true" nor "false", so each rebuilder takes its ordinary branch, and
    // the other branches give the same count.
    const std::size_t pageLines =
        c.rebuild([](const std::string&) { return std::string("0"); }, unit, u).size();
    ASSERT_GE(textLines.size(), pageLines);
    // Only the first lines are looked for on the page, as the text output may go on after them.
    // The check above keeps the end of this range inside the output.
    onScreen({textLines.begin(), textLines.begin() + static_cast<std::ptrdiff_t>(pageLines)});

    args.push_back("--json");
    const cli_test::CalcRun json = cli_test::runCalc(args);
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json object = nlohmann::json::parse(json.out);
    // Strings are taken without their quotes, while numbers and truth values are dumped as they
    // stand, so a true arrives as the word the rebuilders compare with. A name the object lacks
    // throws and fails the test.
    onScreen(c.rebuild(
        [&](const std::string& name) {
          const nlohmann::json& value = object.at(name);
          return value.is_string() ? value.get<std::string>() : value.dump();
        },
        unit, u));

    // Replaces the --json added above, which must therefore still be the last argument.
    args.back() = "--csv";
    const cli_test::CalcRun csv = cli_test::runCalc(args);
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::vector<std::string> csvLines = cli_test::lines(csv.out);
    ASSERT_EQ(csvLines.size(), 2u) << csv.out;
    const std::vector<std::string> header = cli_test::cells(csvLines[0]);
    const std::vector<std::string> row = cli_test::cells(csvLines[1]);
    // Checked before the lookup below, which finds a place in the header and uses it in the row.
    ASSERT_EQ(header.size(), row.size());
    EXPECT_EQ(header.back(), "error");
    EXPECT_EQ(row.back(), "");
    onScreen(c.rebuild(
        [&](const std::string& name) {
          // Gives the number of columns when the name is not found, a place no column can have.
          const auto find = [&](const std::string& column) {
            for (std::size_t i = 0; i < header.size(); ++i) {
              if (header[i] == column) return i;
            }
            return header.size();
          };
          std::size_t at = find(name);
          // The output's own name is tried first, since lens_mm is a result of one command and an
          // input of another. Only when it is missing is the option's name used: distance_ft is
          // then read from distance.
          if (at == header.size() && csvInputColumns.contains(name)) at = find(csvInputColumns.at(name));
          if (at < header.size()) return row[at];
          // A fatal assertion cannot be used in a function that returns a value, so the missing
          // column is recorded as a failure and an empty text goes back to the rebuilder.
          ADD_FAILURE() << "no column " << name;
          return std::string();
        },
        unit, u));
  }
}

}  // namespace
