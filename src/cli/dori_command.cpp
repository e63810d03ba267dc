/*
 * Finds, for each detail level of the chosen standard, how far away a camera still delivers the
 * pixels per metre the level asks for. compute writes one distance per level to the fields and
 * also keeps the distances and the horizontal angle in last_. coverage builds its picture from
 * last_, so it must be called after compute and with the same values and run. describe, compute
 * and coverage walk the levels in the same order, which is what ties a distance to its name.
 */
#include <array>

#include "cli/command.hpp"
#include "cli/commands.hpp"
#include "cli/common_fields.hpp"
#include "cli/detail_text.hpp"
#include "cli/format_reading.hpp"
#include "cli/option_help.hpp"
#include "cli/shortest_number.hpp"
#include "cli/value_reading.hpp"
#include "optics/angle_of_view.hpp"
#include "optics/detail_levels.hpp"
#include "optics/dori.hpp"

namespace cli {

namespace {

constexpr std::array<OptionUse, 4> doriOptions{{
    {Option::Format, Need::Required, help::format},
    {Option::Aspect, Need::Optional, help::aspect},
    {Option::Resolution, Need::Required, help::resolution},
    {Option::Lens, Need::Required, help::lens},
}};

constexpr std::string_view headingLine = "           A ###.# mm lens on & with & pixels across, & levels:";
// The places take the padded level name, the density it asks for, the distance and the unit word,
// in that order.
constexpr std::string_view distanceLine = "           & ######.# px/m up to #####.## &";
// The longest level name and a blank.
constexpr std::size_t nameWidth = 13;

class DoriCommand : public Command {
 public:
  std::string_view name() const override { return "dori"; }
  std::string_view summary() const override { return "The farthest distance of each detail level"; }
  std::string_view description() const override {
    return "For each detail level of the chosen set, the farthest distance at which a camera still reaches "
           "it";
  }
  std::string_view examples() const override {
    return "Examples:\n"
           "  teleopt-calc dori --format 1/2.8 --resolution 3840x2160 --lens 6 --standard 2014\n"
           "  teleopt-calc dori --format 1/2.8 --resolution 1920x1080 --lens 4 --units feet --csv";
  }
  std::span<const OptionUse> options() const override { return doriOptions; }
  // describe, coverage and compute all dereference run.standard without a test, so a run of this
  // command must carry a standard.
  bool usesStandard() const override { return true; }

  void describe(const RunOptions& run, FieldNames& names) const override {
    describeFormat(names);
    names.echo("resolution");
    names.echo("lens_mm");
    names.echo("standard");
    names.result("angle_h_deg");
    for (const optics::DetailLevel& level : run.standard->levels) names.result(run.lengthField(level.name));
  }

  bool drawsCoverage() const override { return true; }
  // Takes the angle and distances from the last compute, but builds the title from the option
  // texts, so resolution and lens appear as the user wrote them. The format is read anew with the
  // free function readFormat, because its label needs the FormatChoice and last_ does not hold it.
  CoveragePicture coverage(const CaseValues& values, const RunOptions& run) const override {
    const std::string_view formatText = values[slot(Option::Format)];
    const std::string_view aspectText = values[slot(Option::Aspect)];
    CoveragePicture picture;
    picture.title = formatLabel(formatText, aspectText, readFormat(formatText, aspectText, Option::Format));
    picture.title += ", " + std::string(values[slot(Option::Resolution)]) + ", ";
    picture.title +=
        std::string(values[slot(Option::Lens)]) + " mm lens, " + std::string(run.standard->year) + " levels";
    picture.horizontalAngleDeg = last_.horizontalDeg;
    picture.unitName = run.unitSymbol();
    std::size_t i = 0;
    for (const optics::DetailLevel& level : run.standard->levels) {
      // last_ has room for 16 distances, so the bands stop there even if the standard has more
      // levels. The test comes before the read, which keeps the index in range.
      if (i == last_.distances.size()) break;
      picture.bands.push_back({std::string(level.name), last_.distances[i++]});
    }
    // The first level holds farthest: the fan reaches to it.
    picture.range = picture.bands.empty() ? 0 : picture.bands.front().distance;
    return picture;
  }

  void compute(const CaseValues& values, const RunOptions& run, Fields& fields, std::string* text) override {
    const FormatChoice& format =
        formats_.read(values[slot(Option::Format)], values[slot(Option::Aspect)], Option::Format);
    const Resolution resolution = resolutions_.read(values[slot(Option::Resolution)], Option::Resolution);
    const float lensMm = readLensMm(values[slot(Option::Lens)], Option::Lens);
    const optics::SensorFormat& sensor = format.sensor;
    // The horizontal angle depends only on sensor width and focal length: a sensor 8 mm wide
    // behind a 4 mm lens sees 90 degrees. It goes to the fields and the picture, not to the text.
    const float angle =
        computed(Option::Lens, [&] { return optics::angleOfViewDeg(sensor.widthMm, lensMm); });

    addFormat(fields, values[slot(Option::Format)], format);
    fields.text(trimmed(values[slot(Option::Resolution)]));
    fields.number(lensMm);
    fields.text(run.standard->year);
    fields.number(angle);
    last_.horizontalDeg = angle;
    // A reference, not a copy: filling distances fills last_, where coverage looks for them.
    std::array<float, 16>& distances = last_.distances;
    std::size_t count = 0;
    for (const optics::DetailLevel& level : run.standard->levels) {
      // The farther the camera, the wider the field and the thinner the pixels. With 1920 pixels,
      // a 4 mm lens and a sensor 8 mm wide, a level of 125 pixels per metre allows a field 15.36 m
      // wide, which is reached at about 7.7 m.
      const float distance = computed(Option::Lens, [&] {
        return optics::farthestDistanceFor(resolution.horizontalPixels, sensor.widthMm, lensMm,
                                           level.pixelsPerMetre, run.units);
      });
      fields.number(distance);
      // The field is added for each level, while the copy kept for the picture ends at the array's
      // capacity.
      if (count < distances.size()) distances[count++] = distance;
    }

    if (text == nullptr) return;
    const std::string label = formatLabel(values[slot(Option::Format)], values[slot(Option::Aspect)], format);
    // The pixel count goes into the heading as text, so it takes just the room it needs instead of
    // a fixed number of digits.
    const std::string pixels = shortestNumberText(resolution.horizontalPixels);
    appendLine(*text, headingLine,
               {lensMm, std::string_view(label), std::string_view(pixels), run.standard->year});
    std::size_t i = 0;
    for (const optics::DetailLevel& level : run.standard->levels) {
      std::string name(level.name);
      // Pads the name so that the numbers line up. The max keeps resize from cutting a longer
      // name: 9 letters get 4 blanks, 15 letters stay whole.
      name.resize(std::max(nameWidth, name.size()), ' ');
      appendLine(*text, distanceLine,
                 {std::string_view(name), level.pixelsPerMetre, distances[i++], run.unitWord()});
    }
  }

 private:
  FormatReader formats_;
  ResolutionReader resolutions_;
  // The figures coverage needs from the latest case. They are zero until compute has run, and each
  // later case overwrites them.
  struct {
    float horizontalDeg;
    std::array<float, 16> distances;
  } last_{};
};

}  // namespace

std::unique_ptr<Command> makeDoriCommand() { return std::make_unique<DoriCommand>(); }

}  // namespace cli
