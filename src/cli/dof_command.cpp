/*
 * Finds the hyperfocal distance and the near and far limits of focus for a lens focused at a given
 * distance. compute reads the inputs, settles the circle of confusion from the option or from the
 * format, and hands everything in millimetres to optics::depthOfField. A far limit at infinity is
 * carried as a null figure plus a flag in the fields, and as a sentence of its own in the text.
 * The fields follow the order of the names in describe.
 */
#include <array>

#include "cli/command.hpp"
#include "cli/commands.hpp"
#include "cli/common_fields.hpp"
#include "cli/format_reading.hpp"
#include "cli/option_help.hpp"
#include "cli/value_reading.hpp"
#include "format/result_lines.hpp"
#include "optics/depth_of_field.hpp"

namespace cli {

namespace {

// The circle of confusion is optional here because some formats bring their own. Whether a case
// can do without it is known only once its format is read, so compute makes that check.
constexpr std::array<OptionUse, 6> dofOptions{{
    {Option::Format, Need::Required, help::format},
    {Option::Aspect, Need::Optional, help::aspect},
    {Option::Distance, Need::Required,
     "Distance the lens is focused at, in metres (feet with --units feet), above 0. Example: --distance 10"},
    {Option::Lens, Need::Required, help::lens},
    {Option::FStop, Need::Required, "F-stop of the lens, above 0. Example: --fstop 1.4"},
    {Option::Coc, Need::Optional,
     "Circle of confusion in mm; the classic formats have their own (1/3 inch 0.011, 1/2 inch 0.015, "
     "2/3 inch 0.02, 1 inch 0.03), any other format needs this. Example: --coc 0.005"},
}};

constexpr std::string_view hyperfocalLine = "      The hyperfocal distance is #####.## &";

class DofCommand : public Command {
 public:
  std::string_view name() const override { return "dof"; }
  std::string_view summary() const override { return "The depth of field of a focused lens"; }
  std::string_view description() const override {
    return "The depth of field of a lens focused at a distance: the hyperfocal distance and the near and "
           "far limits of focus";
  }
  std::string_view examples() const override {
    return "Examples:\n"
           "  teleopt-calc dof --format 1/2 --distance 10 --lens 50 --fstop 1.8\n"
           "  teleopt-calc dof --format 1/2.8 --distance 5 --lens 4 --fstop 1.6 --coc 0.004 --json";
  }
  std::span<const OptionUse> options() const override { return dofOptions; }

  void describe(const RunOptions& run, FieldNames& names) const override {
    describeFormat(names);
    names.echo(run.lengthField("distance"));
    names.echo("lens_mm");
    names.echo("fstop");
    names.echo("coc_mm");
    names.result(run.lengthField("hyperfocal"));
    names.result(run.lengthField("near"));
    names.result(run.lengthField("far"));
    // Tells a far limit at infinity apart from a plain missing figure, as the far column is null
    // in that case.
    names.result("far_infinite");
  }

  void compute(const CaseValues& values, const RunOptions& run, Fields& fields, std::string* text) override {
    const FormatChoice& format =
        formats_.read(values[slot(Option::Format)], values[slot(Option::Aspect)], Option::Format);
    const float distance = readPositive(values[slot(Option::Distance)], Option::Distance);
    const float lensMm = readLensMm(values[slot(Option::Lens)], Option::Lens);
    const float fStop = readPositive(values[slot(Option::FStop)], Option::FStop);
    // A value given by the user wins, even for a classic format; otherwise the classic format's
    // own value is used. The 0 is never passed on, because the last branch throws.
    float cocMm = 0;
    if (isGiven(values, Option::Coc)) {
      cocMm = readPositive(values[slot(Option::Coc)], Option::Coc);
    } else if (format.sensor.classic != nullptr) {
      cocMm = format.sensor.classic->circleOfConfusionMm;
    } else {
      throw CaseFailure(optionName(Option::Coc),
                        "missing value: the circle of confusion of this format is not known, give it");
    }

    const float distanceMm =
        computed(Option::Distance, [&] { return optics::lengthToMillimetres(distance, run.units); });
    // The inputs are in millimetres, but run.units makes nearLimit and farLimit come back in the
    // run's units, so they are written as they are. Only hyperfocalMm still needs the conversion
    // below.
    const optics::DepthOfField depth = computed(
        Option::Distance, [&] { return optics::depthOfField(lensMm, fStop, cocMm, distanceMm, run.units); });
    // By the usual formula, a 50 mm lens at f/1.8 with 0.015 mm has a hyperfocal distance of about
    // 92.6 m; focused at 10 m it is sharp from about 9.0 to 11.2 m. A 4 mm lens at f/1.6 with
    // 0.004 mm has one of about 2.5 m, so focused at 5 m its far limit is infinite.
    const float hyperfocal = computed(
        Option::Distance, [&] { return optics::millimetresToLength(depth.hyperfocalMm, run.units); });

    addFormat(fields, values[slot(Option::Format)], format);
    fields.number(distance);
    fields.number(lensMm);
    fields.number(fStop);
    fields.number(cocMm);
    fields.number(hyperfocal);
    fields.number(depth.nearLimit);
    // The far column is filled in both cases, with null for infinity, so that the flag after it
    // stays in its own column.
    depth.reachesInfinity() ? fields.null() : fields.number(depth.farLimit);
    fields.flag(depth.reachesInfinity());

    if (text == nullptr) return;
    const std::string_view unit = run.unitWord();
    appendLine(*text, format::focusLine, {lensMm, distance, unit});
    appendLine(*text, format::nearLimitLine, {fStop, depth.nearLimit, unit});
    // The infinity line has no places to fill, so it is appended as it stands with its own line
    // break. farLimit is read only in the other branch, where it is a finite distance.
    if (depth.reachesInfinity()) {
      *text += format::infinityLine;
      *text += '\n';
    } else {
      appendLine(*text, format::farLimitLine, {depth.farLimit, unit});
    }
    // The text gives the hyperfocal distance last, while in the fields it comes before the two
    // limits.
    appendLine(*text, hyperfocalLine, {hyperfocal, unit});
  }

 private:
  FormatReader formats_;
};

}  // namespace

std::unique_ptr<Command> makeDofCommand() { return std::make_unique<DofCommand>(); }

}  // namespace cli
