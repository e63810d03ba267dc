#include <array>
#include <vector>

#include "cli/case/format_reading.hpp"
#include "cli/case/shortest_number.hpp"
#include "cli/case/value_reading.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/commands.hpp"
#include "cli/commands/common_fields.hpp"
#include "cli/commands/option_help.hpp"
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

constexpr CommandInfo doriInfo{
    .name = "dori",
    .summary = "The farthest distance of each detail level",
    .description =
        "For each detail level of the chosen set, the farthest distance at which a camera still reaches it",
    .examples =
        "Examples:\n"
        "  teleopt-calc dori --format 1/2.8 --resolution 3840x2160 --lens 6 --standard 2014\n"
        "  teleopt-calc dori --format 1/2.8 --resolution 1920x1080 --lens 4 --units feet --csv",
    .options = doriOptions,
    .usesStandard = true,
};

// The longest level name and a blank.
constexpr std::size_t nameWidth = 13;

struct DoriResult : CameraEcho {
  std::string_view lensText;  // as typed
  float lensMm;
  std::string_view standardYear;
  float horizontalDeg;
  std::vector<float> distances;  // one a level of the run's set
};

using DoriRow = FieldRow<DoriResult>;

constexpr std::array<DoriRow, 4> doriOwnRows{{
    {Role::Echo, "lens", Unit::Millimetre,
     [](const DoriResult& r, std::size_t) { return FieldValue::of(r.lensMm); }},
    {Role::Echo, "standard", Unit::None,
     [](const DoriResult& r, std::size_t) { return FieldValue::of(r.standardYear); }},
    {Role::Result, "angle_h", Unit::Degree,
     [](const DoriResult& r, std::size_t) { return FieldValue::of(r.horizontalDeg); }},
    {Role::Result, "", Unit::Length,
     [](const DoriResult& r, std::size_t level) { return FieldValue::of(r.distances.at(level)); },
     Repeat::PerLevel},
}};

constexpr std::array<TextLine<DoriResult>, 2> doriLines{{
    {"           A ###.# mm lens on & with & pixels across, & levels:",
     [](const DoriResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({r.lensMm, line.keep(r.format.label()),
                 line.keep(shortestNumberText(r.resolution.horizontalPixels)), run.standard->year});
       return true;
     }},
    {"           & ######.# px/m up to #####.## &",
     [](const DoriResult& r, const RunOptions& run, LineValues& line, std::size_t level) {
       const optics::DetailLevel& detail = run.standard->levels[level];
       std::string name(detail.name);
       name.resize(std::max(nameWidth, name.size()), ' ');
       line.set({line.keep(std::move(name)), detail.pixelsPerMetre, r.distances.at(level), run.unitWord()});
       return true;
     },
     Repeat::PerLevel},
}};

struct Dori {
  void solve(const CaseValues& values, const RunOptions& run, DoriResult& r) {
    cameras.read(values, r);
    const FormatChoice& format = r.format.choice;
    r.lensText = values[slot(Option::Lens)];
    r.lensMm = readLensMm(r.lensText, Option::Lens);
    r.standardYear = run.standard->year;
    const optics::SensorFormat& sensor = format.sensor;
    r.horizontalDeg =
        computed(Option::Lens, [&] { return optics::angleOfViewDeg(sensor.widthMm, r.lensMm); });
    r.distances.clear();
    for (const optics::DetailLevel& level : run.standard->levels) {
      r.distances.push_back(computed(Option::Lens, [&] {
        return optics::farthestDistanceFor(r.resolution.horizontalPixels, sensor.widthMm, r.lensMm,
                                           level.pixelsPerMetre, run.units);
      }));
    }
  }

  static CoveragePicture picture(const DoriResult& r, const RunOptions& run) {
    CoveragePicture picture;
    picture.title = r.format.label();
    picture.title += ", " + std::string(r.resolutionText) + ", ";
    picture.title +=
        shortestNumberText(r.lensMm) + " mm lens, " + std::string(run.standard->year) + " levels";
    picture.horizontalAngleDeg = r.horizontalDeg;
    picture.unitName = run.unitSymbol();
    for (std::size_t i = 0; i < run.standard->levels.size(); ++i)
      picture.bands.push_back({std::string(run.standard->levels[i].name), r.distances.at(i),
                               run.standard->levels[i].pixelsPerMetre});
    // The first level holds farthest: the fan reaches to it.
    picture.range = picture.bands.empty() ? 0 : picture.bands.front().distance;
    return picture;
  }

  CameraReader cameras;
};

constexpr auto doriTable = commandTable(doriInfo, joinedRows(cameraRows<DoriResult>, doriOwnRows), doriLines);

}  // namespace

std::unique_ptr<Command> makeDoriCommand() { return std::make_unique<TabledCommand<Dori, doriTable>>(); }

}  // namespace cli
