/*
 * Shows the size, diagonal, aspect and circle of confusion of image formats, one format per case.
 * The constructor builds the list of known names, listing() hands it out, and compute turns a
 * single name into one row. The heading is written by textHeading, apart from the rows, so it does
 * not repeat with each case. The label of the current case lives in a member because the fields
 * only point at it.
 */
#include <array>
#include <string>
#include <vector>

#include "cli/command.hpp"
#include "cli/commands.hpp"
#include "cli/format_reading.hpp"
#include "cli/option_help.hpp"
#include "cli/shortest_number.hpp"
#include "cli/value_reading.hpp"
#include "optics/image_format.hpp"
#include "optics/sensor_format.hpp"

namespace cli {

namespace {

constexpr std::array<OptionUse, 2> formatsOptions{{
    {Option::Format, Need::Optional,
     "Show only this format, named as for --format of the other commands. Example: --format 1/2.8"},
    {Option::Aspect, Need::Optional, help::aspect},
}};

// The heading and rowLine describe the same six columns, with labelWidth setting the width of the
// first; a change to one needs the others adjusted.
constexpr std::string_view headingText =
    "  format                width mm  height mm  diagonal mm  aspect   coc mm\n";
constexpr std::string_view rowLine = "  & ####.###   ####.###     ####.###  ##.###  &";
constexpr std::size_t labelWidth = 20;

// The program's four rows by their labels, then the common optical formats.
std::vector<std::string> knownFormats() {
  std::vector<std::string> names{"1/3", "1/2", "2/3", "1"};
  for (const float denominator : optics::commonOpticalFormats) {
    std::string name = "1/";
    // Writes the denominator without padding or spare zeros, so 2.8 gives 1/2.8, the form in which
    // a user would type the format.
    appendShortestNumber(name, denominator);
    names.push_back(std::move(name));
  }
  return names;
}

class FormatsCommand : public Command {
 public:
  std::string_view name() const override { return "formats"; }
  std::string_view summary() const override { return "The image formats it knows"; }
  std::string_view description() const override {
    return "The image formats it knows, with width, height, diagonal and aspect; any other 1/N or WxH works "
           "as well";
  }
  std::string_view examples() const override {
    return "Examples:\n"
           "  teleopt-calc formats\n"
           "  teleopt-calc formats --format 1/2.8 --aspect 16:9 --json";
  }
  std::span<const OptionUse> options() const override { return formatsOptions; }
  // The span looks into known_, so it is valid only while this command exists.
  std::span<const std::string> listing() const override { return known_; }

  void describe(const RunOptions&, FieldNames& names) const override {
    names.echo("format");
    names.result("label");
    names.result("width_mm");
    names.result("height_mm");
    names.result("diagonal_mm");
    names.result("aspect");
    names.result("coc_mm");
  }

  void textHeading(const RunOptions&, std::string& text) const override { text += headingText; }

  void compute(const CaseValues& values, const RunOptions&, Fields& fields, std::string* text) override {
    // The option is optional for the command, but a single case cannot do without a format, so an
    // empty one fails here.
    if (!isGiven(values, Option::Format)) throw CaseFailure(optionName(Option::Format), "missing value");
    const std::string_view formatText = values[slot(Option::Format)];
    const std::string_view aspectText = values[slot(Option::Aspect)];
    const FormatChoice& format = formats_.read(formatText, aspectText, Option::Format);
    const optics::SensorFormat& sensor = format.sensor;
    // Fields stores a view of the text, so a local string would be gone when the fields are read.
    // The next compute overwrites label_, so one case's fields must be used before the next case
    // starts.
    label_ = formatLabel(formatText, aspectText, format);
    // Width against height as one number: 6.4 by 4.8 mm gives 1.333.
    const float aspect = computed(Option::Format, [&] { return optics::aspectRatio(sensor); });

    fields.text(trimmed(formatText));
    fields.text(label_);
    fields.number(sensor.widthMm);
    fields.number(sensor.heightMm);
    fields.number(sensor.diagonalMm);
    fields.number(aspect);
    // Only a classic format has a circle of confusion of its own. For the rest the field is null,
    // and the text row shows a dash.
    sensor.classic != nullptr ? fields.number(sensor.classic->circleOfConfusionMm) : fields.null();

    if (text == nullptr) return;
    // A copy, because padding label_ itself would change or move the text that the fields already
    // point at.
    std::string label = label_;
    // Fills up to 20 characters; a longer label is kept whole and pushes its row to the right.
    label.resize(std::max(labelWidth, label.size()), ' ');
    std::string coc = "-";
    if (sensor.classic != nullptr) {
      coc.clear();
      appendShortestNumber(coc, sensor.classic->circleOfConfusionMm);
    }
    appendLine(*text, rowLine,
               {std::string_view(label), sensor.widthMm, sensor.heightMm, sensor.diagonalMm, aspect,
                std::string_view(coc)});
  }

 private:
  FormatReader formats_;
  std::vector<std::string> known_ = knownFormats();
  std::string label_;
};

}  // namespace

std::unique_ptr<Command> makeFormatsCommand() { return std::make_unique<FormatsCommand>(); }

}  // namespace cli
