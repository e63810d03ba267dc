/*
 * Turns a sensor format, resolution, lens and distance into the pixel density across the camera's
 * field, and looks up the highest detail level that density reaches in each standard. compute
 * reads the option texts, takes the distance to millimetres, derives the field of view from it and
 * then the density from the field's width. describe names the columns and compute fills them by
 * position, so the two must keep the same order and the same condition for the imperial column.
 * The sentences for a reader are built last, and only when a text is asked for.
 */
#include <array>

#include "cli/command.hpp"
#include "cli/commands.hpp"
#include "cli/common_fields.hpp"
#include "cli/detail_text.hpp"
#include "cli/format_reading.hpp"
#include "cli/option_help.hpp"
#include "cli/value_reading.hpp"
#include "format/result_lines.hpp"
#include "optics/detail_levels.hpp"
#include "optics/field_of_view.hpp"
#include "optics/pixel_density.hpp"

namespace cli {

namespace {

constexpr std::array<OptionUse, 5> densityOptions{{
    {Option::Format, Need::Required, help::format},
    {Option::Aspect, Need::Optional, help::aspect},
    {Option::Resolution, Need::Required, help::resolution},
    {Option::Lens, Need::Required, help::lens},
    {Option::Distance, Need::Required, help::distance},
}};

// In these patterns a run of # is the place of a number and & the place of a text. They are filled
// from left to right with the values in the braces of appendLine, so a changed pattern needs its
// value list changed with it.
constexpr std::string_view perMetreLine = "           The density is #######.# pixels per metre";
constexpr std::string_view perFootLine = "           or #######.# pixels per foot";
constexpr std::string_view levelLine = "           The & detail level reached is &";

// Words the outcome for one standard. A null level means that the density misses even the first
// level, so the answer names that level as the bar not reached. This needs a standard with at
// least one level, since front() of an empty list is undefined.
std::string reachedText(const optics::DetailStandard& standard, float pixelsPerMetre) {
  if (const optics::DetailLevel* level = optics::highestLevelReached(standard, pixelsPerMetre))
    return levelText(*level);
  return "none, below " + levelText(standard.levels.front());
}

class DensityCommand : public Command {
 public:
  std::string_view name() const override { return "density"; }
  std::string_view summary() const override { return "Pixel density and detail level at a distance"; }
  std::string_view description() const override {
    return "The pixel density across the field of a camera at a distance, and the highest detail level it "
           "reaches in the 2014 and the 2025 set";
  }
  std::string_view examples() const override {
    return "Examples:\n"
           "  teleopt-calc density --format 1/2.8 --resolution 1920x1080 --lens 4 --distance 12\n"
           "  teleopt-calc density --format 1/2.8 --resolution 3840x2160 --lens 8 --distance 60 --units feet";
  }
  std::span<const OptionUse> options() const override { return densityOptions; }

  // Echo names must all come before the result names: echo sets echoCount to the number of names
  // so far, so an echo after a result would count that result as an input.
  void describe(const RunOptions& run, FieldNames& names) const override {
    describeFormat(names);
    names.echo("resolution");
    names.echo("lens_mm");
    names.echo(run.lengthField("distance"));
    names.result(run.lengthField("field_width"));
    names.result(run.lengthField("field_height"));
    names.result("ppm");
    // The per-foot column exists only in imperial runs. compute tests the same condition before it
    // adds the figure; if the two differed, the level columns after it would shift by one.
    if (run.units == optics::UnitsMode::Imperial) names.result("ppf");
    for (const optics::DetailStandard& standard : optics::detailStandards)
      names.result("level_" + std::string(standard.year));
  }

  void compute(const CaseValues& values, const RunOptions& run, Fields& fields, std::string* text) override {
    const FormatChoice& format =
        formats_.read(values[slot(Option::Format)], values[slot(Option::Aspect)], Option::Format);
    const Resolution resolution = resolutions_.read(values[slot(Option::Resolution)], Option::Resolution);
    const float lensMm = readLensMm(values[slot(Option::Lens)], Option::Lens);
    const float distance = readPositive(values[slot(Option::Distance)], Option::Distance);

    const optics::SensorFormat& sensor = format.sensor;
    const float distanceMm =
        computed(Option::Distance, [&] { return optics::lengthToMillimetres(distance, run.units); });
    const optics::FieldOfView field = computed(Option::Distance, [&] {
      return optics::fieldOfView(sensor.widthMm, sensor.heightMm, distanceMm, lensMm, run.units);
    });
    // The density is taken from the width in millimetres, not from field.width, which is in the
    // run's units, so it is the same figure in both unit modes. For example, 1920 pixels across a
    // field 4 m wide make 480 pixels per metre, or about 146 per foot.
    const float ppm = computed(
        Option::Distance, [&] { return optics::pixelsPerMetre(resolution.horizontalPixels, field.widthMm); });
    const bool imperial = run.units == optics::UnitsMode::Imperial;
    // The 0 of a metric run is a filler: both uses of ppf below are guarded by imperial.
    const float ppf =
        imperial ? computed(Option::Distance,
                            [&] { return optics::pixelsPerFoot(resolution.horizontalPixels, field.widthMm); })
                 : 0;

    // The computed steps all come before the first value is added, so a failure in one of them
    // leaves no half-filled row. compute only appends; clearing fields between cases is up to the
    // caller.
    addFormat(fields, values[slot(Option::Format)], format);
    fields.text(trimmed(values[slot(Option::Resolution)]));
    fields.number(lensMm);
    fields.number(distance);
    fields.number(field.width);
    fields.number(field.height);
    fields.number(ppm);
    if (imperial) fields.number(ppf);
    for (const optics::DetailStandard& standard : optics::detailStandards) {
      const optics::DetailLevel* level = optics::highestLevelReached(standard, ppm);
      // A standard with no level reached still takes its column, as null. Skipping it would move
      // the next standard's level under the wrong name.
      level != nullptr ? fields.text(level->name) : fields.null();
    }

    if (text == nullptr) return;
    const std::string_view unit = run.unitWord();
    appendLine(*text, format::lensAtDistanceLine, {lensMm, distance, unit});
    appendLine(*text, format::areaLine, {field.width, unit, field.height, unit});
    appendLine(*text, perMetreLine, {ppm});
    if (imperial) appendLine(*text, perFootLine, {ppf});
    for (const optics::DetailStandard& standard : optics::detailStandards) {
      const std::string reached = reachedText(standard, ppm);
      appendLine(*text, levelLine, {standard.year, std::string_view(reached)});
    }
  }

 private:
  FormatReader formats_;
  ResolutionReader resolutions_;
};

}  // namespace

std::unique_ptr<Command> makeDensityCommand() { return std::make_unique<DensityCommand>(); }

}  // namespace cli
