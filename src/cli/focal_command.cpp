/*
 * Finds the focal length that makes an object fill the sensor's width or height at a distance,
 * then proposes a lens from a standard series. compute picks the side to frame by, chooses the
 * series from the option or the classic format, and checks that the exact length lies within the
 * series' reach before asking for a proposal. The field and the angles are then worked out for the
 * proposed lens, not for the exact length, so they show what the user would really see. The
 * results go to the fields in the order set by describe, and to the text if one is wanted.
 */
#include <array>

#include "cli/command.hpp"
#include "cli/commands.hpp"
#include "cli/common_fields.hpp"
#include "cli/format_reading.hpp"
#include "cli/option_help.hpp"
#include "cli/shortest_number.hpp"
#include "cli/value_reading.hpp"
#include "format/result_lines.hpp"
#include "optics/angle_of_view.hpp"
#include "optics/field_of_view.hpp"
#include "optics/focal_length.hpp"

namespace cli {

namespace {

// Width and height share one choice group, since either is enough to fix the focal length. The
// lens series is optional only for formats that have their own, which compute checks once the
// format is known.
constexpr std::array<OptionUse, 6> focalOptions{{
    {Option::Format, Need::Required, help::format},
    {Option::Aspect, Need::Optional, help::aspect},
    {Option::Distance, Need::Required, help::distance},
    {Option::Width, Need::ChoiceA,
     "Width of the object to frame, in metres (feet with --units feet); or give --height. Example: --width "
     "4"},
    {Option::Height, Need::ChoiceA,
     "Height of the object to frame, in metres (feet with --units feet); or give --width. Example: --height "
     "1.8"},
    {Option::Lenses, Need::Optional,
     "The standard lenses to propose from, in mm; the classic formats have their own series, any other "
     "format needs this. Example: --lenses 2.8,3.6,4,6,8,12,16"},
}};

constexpr std::string_view exactLine = "           The exact focal length is ####.## mm";

class FocalCommand : public Command {
 public:
  std::string_view name() const override { return "focal"; }
  std::string_view summary() const override { return "The lens that frames an object at a distance"; }
  std::string_view description() const override {
    return "The focal length that frames an object of a given width or height at a distance, the nearest "
           "standard lens, the field it covers and its angles of view";
  }
  std::string_view examples() const override {
    return "Examples:\n"
           "  teleopt-calc focal --format 1/2 --distance 50 --width 10 --units feet\n"
           "  teleopt-calc focal --format 1/2.8 --distance 20 --height 1.8 --lenses 2.8,4,6,8,12 --json";
  }
  std::span<const OptionUse> options() const override { return focalOptions; }

  void describe(const RunOptions& run, FieldNames& names) const override {
    describeFormat(names);
    names.echo(run.lengthField("distance"));
    // Both object columns are named in every run, whichever side was given; compute leaves the
    // other one null.
    names.echo(run.lengthField("object_width"));
    names.echo(run.lengthField("object_height"));
    names.result("exact_focal_length_mm");
    names.result("lens_mm");
    names.result(run.lengthField("field_width"));
    names.result(run.lengthField("field_height"));
    describeAngles(names);
  }

  void compute(const CaseValues& values, const RunOptions& run, Fields& fields, std::string* text) override {
    const FormatChoice& format =
        formats_.read(values[slot(Option::Format)], values[slot(Option::Aspect)], Option::Format);
    const float distance = readPositive(values[slot(Option::Distance)], Option::Distance);
    // The width decides: if it is given, the height is not read at all. From here on objectOption
    // stands for the side in use, so that failures are reported under the option the user gave.
    const bool byWidth = isGiven(values, Option::Width);
    const Option objectOption = byWidth ? Option::Width : Option::Height;
    const float object = readPositive(values[slot(objectOption)], objectOption);

    // A span owns nothing, so the numbers behind it must last until proposeLens has used them. A
    // list from the user is read with the member lenses_ as its buffer, which outlives this call.
    std::span<const float> series;
    if (isGiven(values, Option::Lenses)) {
      series = readLensSeries(values[slot(Option::Lenses)], Option::Lenses, lenses_);
    } else if (format.sensor.classic != nullptr) {
      series = format.sensor.classic->standardLensesMm;
    } else {
      // Without a series there is nothing to propose from, so the case fails and names the option
      // that would supply one.
      throw CaseFailure(
          optionName(Option::Lenses),
          "missing value: this format has no standard lens series, give the lenses to choose from");
    }

    const optics::SensorFormat& sensor = format.sensor;
    const float distanceMm =
        computed(Option::Distance, [&] { return optics::lengthToMillimetres(distance, run.units); });
    const float objectMm =
        computed(objectOption, [&] { return optics::lengthToMillimetres(object, run.units); });
    // The sensor side must be the one that matches the object's side. Mixing them would frame the
    // object by the wrong dimension.
    const float sensorMm = byWidth ? sensor.widthMm : sensor.heightMm;
    // The focal length is to the distance roughly as the sensor side is to the object. A sensor
    // 6.4 mm wide that frames 10 feet at 50 feet needs about 32 mm.
    const float exactMm =
        computed(objectOption, [&] { return optics::exactFocalLengthMm(distanceMm, sensorMm, objectMm); });
    // back() is taken as the longest lens, so the series must be in rising order and not empty.
    // The upper bound is itself excluded: with lenses 2.8, 4, 6, 8 and 12, an exact length of 11.9
    // mm goes on and one of 12 mm fails.
    if (exactMm < optics::shortestFocalLengthMm || exactMm >= series.back())
      throw CaseFailure(
          optionName(objectOption),
          "the exact focal length, " + shortestNumberText(exactMm) + " mm, is " +
              (exactMm < optics::shortestFocalLengthMm ? "below 1 mm"
                                                       : "as long as the longest standard lens or longer"));
    const optics::LensProposal proposal =
        computed(objectOption, [&] { return optics::proposeLens(series, distanceMm, sensorMm, objectMm); });
    // Both sides of the field are computed, although only one was framed. As the proposed lens
    // seldom equals the exact length, the field can differ from the object's size even on the
    // framed side.
    const optics::FieldOfView field = computed(Option::Distance, [&] {
      return optics::fieldOfView(sensor.widthMm, sensor.heightMm, distanceMm, proposal.lensMm, run.units);
    });
    const optics::AnglesOfView angles = computed(Option::Distance, [&] {
      return optics::anglesOfView(sensor.widthMm, sensor.heightMm, sensor.diagonalMm, proposal.lensMm);
    });

    addFormat(fields, values[slot(Option::Format)], format);
    fields.number(distance);
    // Exactly one of these two lines writes the object's size and the other a null, so the columns
    // after them keep their places.
    byWidth ? fields.number(object) : fields.null();
    byWidth ? fields.null() : fields.number(object);
    // The reported exact length comes from the proposal; the local exactMm serves the range check
    // and its message.
    fields.number(proposal.exactFocalLengthMm);
    fields.number(proposal.lensMm);
    fields.number(field.width);
    fields.number(field.height);
    addAngles(fields, angles);

    if (text == nullptr) return;
    const std::string_view unit = run.unitWord();
    appendLine(*text, format::proposedLensLine, {proposal.lensMm});
    appendLine(*text, format::lensAtDistanceLine, {proposal.lensMm, distance, unit});
    appendLine(*text, format::proposedAreaLine,
               {field.width, unit, format::areaWideWord, field.height, unit, format::areaHighWord});
    appendLine(*text, exactLine, {proposal.exactFocalLengthMm});
    appendAnglesLine(*text, angles);
  }

 private:
  FormatReader formats_;
  // Kept in the command rather than in compute, and reused by each case that gives its own lens
  // list.
  LensSeriesBuffer lenses_{};
};

}  // namespace

std::unique_ptr<Command> makeFocalCommand() { return std::make_unique<FocalCommand>(); }

}  // namespace cli
