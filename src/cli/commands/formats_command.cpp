/*
 * Describes image formats by label, size, diagonal, aspect and circle of confusion. The solver
 * holds a list of known format names built once when it is constructed, offers it through listing,
 * and solves one format at a time from its text. The rows give the separate fields, while the
 * single text line lays the same figures out as a table row under the heading.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cases/case_failure.hpp"
#include "cases/format_reading.hpp"
#include "cases/option.hpp"
#include "cases/run_options.hpp"
#include "cases/shortest_number.hpp"
#include "cases/value_reading.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/fields.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/command_table.hpp"
#include "cli/commands/commands.hpp"
#include "cli/commands/option_help.hpp"
#include "optics/failure.hpp"
#include "optics/image_format.hpp"
#include "optics/sensor_format.hpp"

namespace cli {

namespace {

constexpr std::array<OptionUse, 2> formatsOptions{{
    {Option::Format, Need::Optional,
     "Show only this format, named as for --format of the other commands. Example: --format 1/2.8"},
    {Option::Aspect, Need::Optional, help::aspect},
}};

constexpr CommandInfo formatsInfo{
    .name = "formats",
    .summary = "The image formats it knows",
    .description =
        "The image formats it knows, with width, height, diagonal and aspect; any other 1/N or WxH "
        "works as well",
    .examples =
        "Examples:\n"
        "  teleopt-calc formats\n"
        "  teleopt-calc formats --format 1/2.8 --aspect 16:9 --json",
    .options = formatsOptions,
};

// The column titles are spaced by hand to match the pattern in formatsLines and the padded label,
// so a change to one needs the others changed too.
constexpr std::string_view headingText =
    "  format                width mm  height mm  diagonal mm  aspect   coc mm\n";
// A minimum and not a limit: a longer label is kept whole and pushes its row to the right.
constexpr std::size_t labelWidth = 20;

// The program's four rows by their labels, then the common optical formats.
std::vector<std::string> knownFormats() {
  std::vector<std::string> names{"1/3", "1/2", "2/3", "1"};
  for (const float denominator : optics::commonOpticalFormats) {
    // Builds a name in the form --format takes, so it can be solved like typed text: a denominator
    // of 2.8 becomes 1/2.8.
    std::string name = "1/";
    appendShortestNumber(name, denominator);
    names.push_back(std::move(name));
  }
  return names;
}

struct FormatsResult {
  // A view of the case's own text, which therefore has to outlive the result; the label beside it
  // is an owned string.
  std::string_view formatText;
  std::string label;
  optics::SensorFormat sensor;
  float aspect;
};

using FormatsRow = FieldRow<FormatsResult>;

constexpr std::array<FormatsRow, 7> formatsRows{{
    {Role::Echo, "format", Unit::None,
     [](const FormatsResult& r, std::size_t) { return FieldValue::of(r.formatText); }},
    {Role::Result, "label", Unit::None,
     [](const FormatsResult& r, std::size_t) { return FieldValue::of(std::string_view(r.label)); }},
    {Role::Result, "width", Unit::Millimetre,
     [](const FormatsResult& r, std::size_t) { return FieldValue::of(r.sensor.widthMm); }},
    {Role::Result, "height", Unit::Millimetre,
     [](const FormatsResult& r, std::size_t) { return FieldValue::of(r.sensor.heightMm); }},
    {Role::Result, "diagonal", Unit::Millimetre,
     [](const FormatsResult& r, std::size_t) { return FieldValue::of(r.sensor.diagonalMm); }},
    {Role::Result, "aspect", Unit::None,
     [](const FormatsResult& r, std::size_t) { return FieldValue::of(r.aspect); }},
    {Role::Result, "coc", Unit::Millimetre,
     [](const FormatsResult& r, std::size_t) {
       // The circle of confusion is known only for formats with a classic entry; the others report
       // no value here and a dash in the text line.
       return r.sensor.classic != nullptr ? FieldValue::of(r.sensor.classic->circleOfConfusionMm)
                                          : FieldValue::none();
     }},
}};

constexpr std::array<TextLine<FormatsResult>, 1> formatsLines{{
    {"  & ####.###   ####.###     ####.###  ##.###  &",
     [](const FormatsResult& r, const RunOptions&, LineValues& line, std::size_t) {
       std::string label = r.label;
       // Taking the larger of the two widths means resize can pad but never cut: a label of 5
       // characters grows to 20, one of 23 stays at 23.
       label.resize(std::max(labelWidth, label.size()), ' ');
       std::string coc = "-";
       if (r.sensor.classic != nullptr) {
         coc.clear();
         appendShortestNumber(coc, r.sensor.classic->circleOfConfusionMm);
       }
       // The label and coc strings are locals of this lambda, so they are handed to keep to stay
       // alive until the line is written.
       line.set({line.keep(std::move(label)), r.sensor.widthMm, r.sensor.heightMm, r.sensor.diagonalMm,
                 r.aspect, line.keep(std::move(coc))});
       return true;
     }},
}};

struct Formats {
  // The span views the member vector, so it is valid only while this solver exists and known is
  // left alone.
  std::span<const std::string> listing() const { return known; }
  static void heading(const RunOptions&, std::string& text) { text += headingText; }

  void solve(const CaseValues& values, const RunOptions&, FormatsResult& r) {
    // The option table marks the format optional, but a single case has nothing to describe
    // without one, so it is refused here.
    if (!isGiven(values, Option::Format)) throw CaseFailure(optionName(Option::Format), "missing value");
    const std::string_view formatText = values[slot(Option::Format)];
    const std::string_view aspectText = values[slot(Option::Aspect)];
    const FormatChoice& format = formats.read(formatText, aspectText, Option::Format);
    r.formatText = trimmed(formatText);
    r.sensor = format.sensor;
    r.label = formatLabel(formatText, aspectText, format);
    // Taken from the sensor's size and not from the typed aspect, so there is a figure even when
    // --aspect is left out.
    r.aspect = computed(Option::Format, [&] { return optics::aspectRatio(r.sensor); });
  }

  FormatReader formats;
  // Built with the object, so listing can be called before any solve.
  std::vector<std::string> known = knownFormats();
};

constexpr auto formatsTable = commandTable(formatsInfo, formatsRows, formatsLines);

}  // namespace

std::unique_ptr<Command> makeFormatsCommand() {
  return std::make_unique<TabledCommand<Formats, formatsTable>>();
}

}  // namespace cli
