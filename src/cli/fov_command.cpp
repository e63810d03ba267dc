/*
 * Works out the width and height a lens covers at a distance, along with its angles of view.
 * compute reads and converts the inputs, gets field and angles from the optics functions, and
 * writes them to the fields and, if wanted, the text. It also leaves the field and the horizontal
 * angle in last_, from which coverage makes its picture. coverage therefore has to follow the
 * compute of the same case, with the same values and run.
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

namespace cli {

namespace {

constexpr std::array<OptionUse, 4> fovOptions{{
    {Option::Format, Need::Required, help::format},
    {Option::Aspect, Need::Optional, help::aspect},
    {Option::Distance, Need::Required, help::distance},
    {Option::Lens, Need::Required, help::lens},
}};

class FovCommand : public Command {
 public:
  std::string_view name() const override { return "fov"; }
  std::string_view summary() const override { return "The field of view of a lens at a distance"; }
  std::string_view description() const override {
    return "The field of view a lens covers at a distance, and its angles of view";
  }
  std::string_view examples() const override {
    return "Examples:\n"
           "  teleopt-calc fov --format 1/2 --distance 10 --lens 8\n"
           "  teleopt-calc fov --format 1/2.8 --aspect 16:9 --distance 25 --lens 4 --csv\n"
           "  teleopt-calc fov --batch cameras.csv --csv > fields.csv";
  }
  std::span<const OptionUse> options() const override { return fovOptions; }

  // The three inputs are echoed first and the results follow, in the order in which compute adds
  // them. describeFormat and describeAngles pair with addFormat and addAngles there, so each pair
  // must change together.
  void describe(const RunOptions& run, FieldNames& names) const override {
    describeFormat(names);
    names.echo(run.lengthField("distance"));
    names.echo("lens_mm");
    names.result(run.lengthField("field_width"));
    names.result(run.lengthField("field_height"));
    describeAngles(names);
  }

  bool drawsCoverage() const override { return true; }
  // Mixes two sources: the field size and the angle come from last_, while the lens and the
  // distance are taken again from the option texts. If values belonged to another case than the
  // last one computed, the title would contradict itself.
  CoveragePicture coverage(const CaseValues& values, const RunOptions& run) const override {
    const std::string_view formatText = values[slot(Option::Format)];
    const std::string_view aspectText = values[slot(Option::Aspect)];
    const std::string unit(run.unitSymbol());
    CoveragePicture picture;
    picture.title = formatLabel(formatText, aspectText, readFormat(formatText, aspectText, Option::Format));
    picture.title += ", " + std::string(values[slot(Option::Lens)]) + " mm lens, ";
    // The field's sides are already in the run's units, so they are printed with the unit symbol
    // and no conversion.
    picture.title += shortestNumberText(last_.field.width) + " x " + shortestNumberText(last_.field.height) +
                     " " + unit + " at " + std::string(values[slot(Option::Distance)]) + " " + unit;
    picture.horizontalAngleDeg = last_.horizontalDeg;
    // The picture reaches as far as the distance asked for, in the user's own unit; last_ does not
    // hold it, so it is read again.
    picture.range = readPositive(values[slot(Option::Distance)], Option::Distance);
    picture.unitName = unit;
    return picture;
  }

  void compute(const CaseValues& values, const RunOptions& run, Fields& fields, std::string* text) override {
    const FormatChoice& format =
        formats_.read(values[slot(Option::Format)], values[slot(Option::Aspect)], Option::Format);
    const float distance = readPositive(values[slot(Option::Distance)], Option::Distance);
    const float lensMm = readLensMm(values[slot(Option::Lens)], Option::Lens);

    const optics::SensorFormat& sensor = format.sensor;
    const float distanceMm =
        computed(Option::Distance, [&] { return optics::lengthToMillimetres(distance, run.units); });
    // The distance goes in as millimetres, and the sides come out in the run's units. A sensor of
    // 6.4 by 4.8 mm with an 8 mm lens covers about 8 by 6 m at 10 m.
    const optics::FieldOfView field = computed(Option::Distance, [&] {
      return optics::fieldOfView(sensor.widthMm, sensor.heightMm, distanceMm, lensMm, run.units);
    });
    // The angles do not depend on the distance, so this step is tied to the lens option. For the
    // same 6.4 mm width and 8 mm lens the horizontal angle is about 43.6 degrees.
    const optics::AnglesOfView angles = computed(Option::Lens, [&] {
      return optics::anglesOfView(sensor.widthMm, sensor.heightMm, sensor.diagonalMm, lensMm);
    });

    // Stored once all computed steps have succeeded, so a failing case leaves the former figures
    // whole. It also comes before the early return below, so the picture can be drawn when no text
    // is wanted. The braces fill the members in their declared order.
    last_ = {field, angles.horizontalDeg};

    addFormat(fields, values[slot(Option::Format)], format);
    fields.number(distance);
    fields.number(lensMm);
    fields.number(field.width);
    fields.number(field.height);
    addAngles(fields, angles);

    if (text == nullptr) return;
    const std::string_view unit = run.unitWord();
    appendLine(*text, format::lensAtDistanceLine, {lensMm, distance, unit});
    appendLine(*text, format::areaLine, {field.width, unit, field.height, unit});
    appendAnglesLine(*text, angles);
  }

 private:
  FormatReader formats_;
  // Starts at zero and holds one case only, the latest that was computed without failure.
  struct {
    optics::FieldOfView field;
    float horizontalDeg;
  } last_{};
};

}  // namespace

// The class is local to this source file, so other code can get the command only through this
// function. Each call gives a new object with its own last_.
std::unique_ptr<Command> makeFovCommand() { return std::make_unique<FovCommand>(); }

}  // namespace cli
