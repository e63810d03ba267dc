#include <array>

#include "cli/case/format_reading.hpp"
#include "cli/case/shortest_number.hpp"
#include "cli/case/value_reading.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/commands.hpp"
#include "cli/commands/common_fields.hpp"
#include "cli/commands/detail_text.hpp"
#include "cli/commands/option_help.hpp"
#include "cli/report/markup_text.hpp"
#include "format/result_lines.hpp"
#include "optics/angle_of_view.hpp"
#include "optics/detail_levels.hpp"
#include "optics/dori.hpp"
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

constexpr CommandInfo densityInfo{
    .name = "density",
    .summary = "Pixel density and detail level at a distance",
    .description =
        "The pixel density across the field of a camera at a distance, and the highest detail "
        "level it reaches in the 2014 and the 2025 set",
    .examples =
        "Examples:\n"
        "  teleopt-calc density --format 1/2.8 --resolution 1920x1080 --lens 4 --distance 12\n"
        "  teleopt-calc density --format 1/2.8 --resolution 3840x2160 --lens 8 --distance 60 --units feet",
    .options = densityOptions,
};

std::string reachedText(const optics::DetailStandard& standard, float pixelsPerMetre) {
  if (const optics::DetailLevel* level = optics::highestLevelReached(standard, pixelsPerMetre))
    return levelText(*level);
  return "none, below " + levelText(standard.levels.front());
}

struct DensityResult : CameraEcho {
  float lensMm;
  float distance;
  optics::FieldOfView field;
  float ppm;
  float ppf;  // with feet only
};

using DensityRow = FieldRow<DensityResult>;

constexpr std::array<DensityRow, 7> densityOwnRows{{
    {Role::Echo, "lens", Unit::Millimetre,
     [](const DensityResult& r, std::size_t) { return FieldValue::of(r.lensMm); }},
    {Role::Echo, "distance", Unit::Length,
     [](const DensityResult& r, std::size_t) { return FieldValue::of(r.distance); }},
    {Role::Result, "field_width", Unit::Length,
     [](const DensityResult& r, std::size_t) { return FieldValue::of(r.field.width); }},
    {Role::Result, "field_height", Unit::Length,
     [](const DensityResult& r, std::size_t) { return FieldValue::of(r.field.height); }},
    {Role::Result, "ppm", Unit::None,
     [](const DensityResult& r, std::size_t) { return FieldValue::of(r.ppm); }},
    {Role::Result, "ppf", Unit::None,
     [](const DensityResult& r, std::size_t) { return FieldValue::of(r.ppf); }, Repeat::Imperial},
    {Role::Result, "level", Unit::None,
     [](const DensityResult& r, std::size_t standard) {
       const optics::DetailLevel* level =
           optics::highestLevelReached(optics::detailStandards[standard], r.ppm);
       return level != nullptr ? FieldValue::of(level->name) : FieldValue::none();
     },
     Repeat::PerStandard},
}};

constexpr std::array<TextLine<DensityResult>, 5> densityLines{{
    {format::lensAtDistanceLine,
     [](const DensityResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({r.lensMm, r.distance, run.unitWord()});
       return true;
     }},
    {format::areaLine,
     [](const DensityResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({r.field.width, run.unitWord(), r.field.height, run.unitWord()});
       return true;
     }},
    {"           The density is #######.# pixels per metre",
     [](const DensityResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.ppm});
       return true;
     }},
    {"           or #######.# pixels per foot",
     [](const DensityResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.ppf});
       return true;
     },
     Repeat::Imperial},
    {"           The & detail level reached is &",
     [](const DensityResult& r, const RunOptions&, LineValues& line, std::size_t standard) {
       const optics::DetailStandard& set = optics::detailStandards[standard];
       line.set({set.year, line.keep(reachedText(set, r.ppm))});
       return true;
     },
     Repeat::PerStandard},
}};

struct Density {
  void solve(const CaseValues& values, const RunOptions& run, DensityResult& r) {
    cameras.read(values, r);
    const FormatChoice& format = r.format.choice;
    r.lensMm = readLensMm(values[slot(Option::Lens)], Option::Lens);
    r.distance = readPositive(values[slot(Option::Distance)], Option::Distance);

    const optics::SensorFormat& sensor = format.sensor;
    const float distanceMm =
        computed(Option::Distance, [&] { return optics::lengthToMillimetres(r.distance, run.units); });
    r.field = computed(Option::Distance, [&] {
      return optics::fieldOfView(sensor.widthMm, sensor.heightMm, distanceMm, r.lensMm, run.units);
    });
    r.ppm = computed(Option::Distance,
                     [&] { return optics::pixelsPerMetre(r.resolution.horizontalPixels, r.field.widthMm); });
    r.ppf =
        run.units == optics::UnitsMode::Imperial
            ? computed(Option::Distance,
                       [&] { return optics::pixelsPerFoot(r.resolution.horizontalPixels, r.field.widthMm); })
            : 0;
  }

  // The levels' bands as dori draws them, out past the distance asked
  // about, which is marked with its density.
  static CoveragePicture picture(const DensityResult& r, const RunOptions& run) {
    constexpr double beyondTarget = 1.25;
    const optics::SensorFormat& sensor = r.format.choice.sensor;
    CoveragePicture picture;
    picture.title = r.format.label() + ", " + std::string(r.resolutionText) + ", " +
                    shortestNumberText(r.lensMm) + " mm lens, " + std::string(run.standard->year) + " levels";
    picture.horizontalAngleDeg = optics::angleOfViewDeg(sensor.widthMm, r.lensMm);
    picture.unitName = run.unitSymbol();
    for (const optics::DetailLevel& level : run.standard->levels) {
      const double reach = optics::farthestDistanceFor(r.resolution.horizontalPixels, sensor.widthMm,
                                                       r.lensMm, level.pixelsPerMetre, run.units);
      picture.bands.push_back({std::string(level.name), reach, level.pixelsPerMetre});
    }
    picture.range = r.distance * beyondTarget;
    picture.target = r.distance;
    picture.targetLabel = shortestNumberText(r.distance) + " " + picture.unitName + ": " +
                          figureText(r.ppm, 1, Rounding::Down) + " px/m, " +
                          reachedText(*run.standard, r.ppm);
    return picture;
  }

  CameraReader cameras;
};

constexpr auto densityTable =
    commandTable(densityInfo, joinedRows(cameraRows<DensityResult>, densityOwnRows), densityLines);

}  // namespace

std::unique_ptr<Command> makeDensityCommand() {
  return std::make_unique<TabledCommand<Density, densityTable>>();
}

}  // namespace cli
