/*
 * Finds, for every level of the run's detail set, how far away a camera still reaches it.
 * Dori::solve builds the camera's view, then stores one distance per level in the order of the
 * set, and everything later pairs distances and levels by that index. The edges of the picture
 * need no second list: a single ratio of edge to centre density scales the distances. Rows, text
 * lines and picture all read the same DoriResult and must be given the run it was solved with,
 * since the levels themselves stay in run.standard.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cases/option.hpp"
#include "cases/run_options.hpp"
#include "cases/shortest_number.hpp"
#include "cases/value_reading.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/fields.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/command_table.hpp"
#include "cli/commands/commands.hpp"
#include "cli/commands/common_fields.hpp"
#include "cli/commands/option_help.hpp"
#include "optics/camera.hpp"
#include "optics/detail_levels.hpp"
#include "optics/safe_figures.hpp"
#include "optics/units.hpp"
#include "report/coverage_svg.hpp"

namespace cli {

namespace {

// --hfov may replace --lens, in which case solve records the lens as 0. No distance is asked for,
// because distances are the answer.
constexpr std::array<OptionUse, 7> doriOptions{{
    {Option::Format, Need::ChoiceB, help::cameraFormat},
    {Option::Aspect, Need::Optional, help::aspect},
    {Option::PixelPitch, Need::ChoiceB, help::pixelPitch},
    {Option::Hfov, Need::ChoiceB, help::hfov, std::nullopt, true},
    {Option::Vfov, Need::Optional, help::vfov},
    {Option::Resolution, Need::Required, help::resolution},
    {Option::Lens, Need::Required, help::cameraLens, Option::Hfov},
}};

constexpr CommandInfo doriInfo{
    .name = "dori",
    .summary = "The farthest distance of each detail level",
    .description =
        "For each detail level of the chosen set, the farthest distance at which a camera still reaches it "
        "on the axis, as DORI tables give it; with the datasheet's angle of view beside the sensor and "
        "lens, the lens model gives the distances at the picture's edges too",
    .examples =
        "Examples:\n"
        "  teleopt-calc dori --format 1/2.8 --resolution 3840x2160 --lens 6 --standard 2014\n"
        "  teleopt-calc dori --format 1/2.8 --resolution 1920x1080 --lens 4 --units feet --csv\n"
        "  teleopt-calc dori --hfov 87 --resolution 2688x1520 --standard 2015\n"
        "  teleopt-calc dori --format 1/2.8 --resolution 1920x1080 --lens 2.8-12 --hfov 105-26.5",
    .options = doriOptions,
    .usesStandard = true,
    .takesVarifocalLens = true,
};

// The longest level name and a blank.
constexpr std::size_t nameWidth = 13;

// Owns its notes and distances, while lensText and standardYear are views whose text must outlive
// the result.
struct DoriResult : CameraEcho {
  std::string_view lensText;  // as typed
  double lensMm;              // 0 by angle
  std::string_view standardYear;
  // Entry i belongs to level i of run.standard->levels. Reordering or skipping a level here would
  // put distances beside the wrong names.
  std::vector<double> distances;  // one a level of the run's set, on the axis
  double edgeRatio;               // the density at the picture's edge over the centre's
  std::string note;
  std::string modelNote;
};

using DoriRow = FieldRow<DoriResult>;

constexpr std::array<DoriRow, 2> doriEchoRows{{
    {Role::Echo, "lens", Unit::Millimetre,
     [](const DoriResult& r, std::size_t) {
       // 0 marks a camera given by its angle, so no focal length is reported for it.
       return r.lensMm > 0 ? FieldValue::of(r.lensMm) : FieldValue::none();
     }},
    {Role::Echo, "standard", Unit::None,
     [](const DoriResult& r, std::size_t) { return FieldValue::of(r.standardYear); }},
}};

constexpr std::array<DoriRow, 4> doriOwnRows{{
    // The lens of this row: one end of a varifocal one.
    {Role::Result, "focal_length", Unit::Millimetre,
     [](const DoriResult& r, std::size_t) {
       return r.lensMm > 0 ? FieldValue::of(r.lensMm) : FieldValue::none();
     }},
    {Role::Result, "angle_h", Unit::Degree,
     [](const DoriResult& r, std::size_t) { return FieldValue::of(r.view.horizontalDeg); }},
    {Role::Result, "", Unit::Length,
     [](const DoriResult& r, std::size_t level) { return FieldValue::of(r.distances.at(level)); },
     Repeat::PerLevel},
    // The same at the left and right edges of the picture.
    {Role::Result, "edge_", Unit::Length,
     [](const DoriResult& r, std::size_t level) {
       // On a given view density falls in proportion to distance, so a ratio of densities is also
       // a ratio of distances. With a level held to 50 on the axis and a ratio of 0.8, it is held
       // to 40 at the edges.
       return r.knowsEdge() ? FieldValue::of(r.distances.at(level) * r.edgeRatio) : FieldValue::none();
     },
     Repeat::PerLevel},
}};

// The first three lines are alternative headings for a normal lens, a long lens and no lens. The
// two level lines are alternatives as well, one for metric and one for imperial runs, and each is
// repeated for every level.
constexpr std::array<TextLine<DoriResult>, 9> doriLines{{
    {"           A ###.# mm lens on & with & pixels across, & levels:",
     [](const DoriResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({static_cast<float>(r.lensMm), line.keep(r.label()),
                 line.keep(shortestNumberText(r.resolution.horizontalPixels)), run.standard->year});
       return r.lensMm > 0 && !isLongLens(r.lensMm);
     }},
    {"           A ####.# mm lens on & with & pixels across, & levels:",
     [](const DoriResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({static_cast<float>(r.lensMm), line.keep(r.label()),
                 line.keep(shortestNumberText(r.resolution.horizontalPixels)), run.standard->year});
       // A long lens gets its own line because its number needs one more place before the decimal
       // point than the heading above provides.
       return isLongLens(r.lensMm);
     }},
    {"           A & with & pixels across, & levels:",
     [](const DoriResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({line.keep(r.label()), line.keep(shortestNumberText(r.resolution.horizontalPixels)),
                 run.standard->year});
       return r.lensMm == 0;
     }},
    {"           &",
     [](const DoriResult& r, const RunOptions&, LineValues& line, std::size_t) {
       // No keep is needed here, unlike for the padded names below, because the note lives in the
       // result itself.
       line.set({r.note});
       return !r.note.empty();
     }},
    {"           &",
     [](const DoriResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.modelNote});
       return !r.modelNote.empty();
     }},
    {"           On the axis, the picture's centre:",
     [](const DoriResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({});
       // The heading matters only when centre and edges differ; it pairs with the last line, which
       // has the same condition and gives the edges' share.
       return r.distorted();
     }},
    {"           & ######.# px/m up to #####.## &",
     [](const DoriResult& r, const RunOptions& run, LineValues& line, std::size_t level) {
       // The same index picks the level here and its distance below. The distance goes through
       // at(), so a list that is too short throws.
       const optics::DetailLevel& detail = run.standard->levels[level];
       std::string name(detail.name);
       // Pads the name to a fixed column: "identify" has 8 letters and gets 5 blanks to make 13.
       // Taking the larger width keeps resize from cutting a name longer than the column.
       name.resize(std::max(nameWidth, name.size()), ' ');
       // Rounded down: the distance printed still reaches the level.
       line.set({line.keep(std::move(name)), static_cast<float>(detail.pixelsPerMetre),
                 static_cast<float>(optics::roundedDown(r.distances.at(level), 2)), run.unitWord()});
       return run.units == optics::UnitsMode::Metric;
     },
     Repeat::PerLevel},
    {"           & ######.# px/m ####.# px/ft up to #####.## &",
     [](const DoriResult& r, const RunOptions& run, LineValues& line, std::size_t level) {
       const optics::DetailLevel& detail = run.standard->levels[level];
       std::string name(detail.name);
       name.resize(std::max(nameWidth, name.size()), ' ');
       // Levels are defined per metre, so the figure per foot is derived: 250 px/m times 0.3048 m
       // is 76.2 px/ft.
       const double perFoot = detail.pixelsPerMetre * optics::metresPerUnit(run.units);
       line.set({line.keep(std::move(name)), static_cast<float>(detail.pixelsPerMetre),
                 static_cast<float>(optics::roundedDown(perFoot, 1)),
                 static_cast<float>(optics::roundedDown(r.distances.at(level), 2)), run.unitWord()});
       return run.units == optics::UnitsMode::Imperial;
     },
     Repeat::PerLevel},
    {"           At the picture's edges the density is ###.# % of the centre's: each distance ###.# % as far",
     [](const DoriResult& r, const RunOptions&, LineValues& line, std::size_t) {
       // One ratio fills both places, since density and reach shrink by the same share. A ratio of
       // 0.8567 prints as 85.6 twice.
       line.set({static_cast<float>(optics::roundedDown(r.edgeRatio * 100, 1)),
                 static_cast<float>(optics::roundedDown(r.edgeRatio * 100, 1))});
       return r.distorted();
     }},
}};

struct Dori {
  // The camera must be read before anything below it: the notes, the ratio and the distances all
  // draw on what cameras.read puts into r.
  void solve(const CaseValues& values, const RunOptions& run, DoriResult& r) {
    checkCameraOptions(values, true);
    r.lensText = values[slot(Option::Lens)];
    // A missing lens becomes exactly 0, which the rows, the headings and the picture's title test
    // for.
    r.lensMm = isGiven(values, Option::Lens) ? readExactLensMm(r.lensText, Option::Lens) : 0;
    cameras.read(values, r.lensMm, r);
    r.standardYear = run.standard->year;
    r.writeReadingNote(r.note);
    r.writeLensModelNote(r.modelNote);
    // Taken at distance 1, but any distance would do: both densities fall off with distance alike,
    // so it cancels out, and so does the unit.
    r.edgeRatio = optics::edgeDensityAt(r.view, 1, run.units) / optics::densityAt(r.view, 1, run.units);
    // The vector may still hold an earlier case's distances; without this the new ones would be
    // appended and index 0 would read an old one.
    r.distances.clear();
    for (const optics::DetailLevel& level : run.standard->levels)
      r.distances.push_back(optics::farthestDistance(r.view, level.pixelsPerMetre, run.units));
  }

  // Reuses the distances solve stored instead of computing them again, so r must have been solved
  // with this same run or the bands would not fit the levels.
  static report::CoveragePicture picture(const DoriResult& r, const RunOptions& run) {
    report::CoveragePicture picture;
    picture.title = r.label();
    picture.title += ", " + std::string(r.resolutionText) + ", ";
    if (r.lensMm > 0) picture.title += shortestNumberText(static_cast<float>(r.lensMm)) + " mm lens, ";
    picture.title += std::string(run.standard->year) + " levels";
    picture.horizontalAngleDeg = r.view.horizontalDeg;
    picture.unitName = run.unitSymbol();
    // Counts by index because the name and density come from the set and the distance from the
    // result.
    for (std::size_t i = 0; i < run.standard->levels.size(); ++i)
      picture.bands.push_back({std::string(run.standard->levels[i].name), r.distances.at(i),
                               run.standard->levels[i].pixelsPerMetre});
    // The first level holds farthest: the fan reaches to it.
    picture.range = picture.bands.empty() ? 0 : picture.bands.front().distance;
    return picture;
  }

  CameraReader cameras;
};

// Joins the rows in the same order as the density command: camera, this command's echoed input,
// sensor, then results.
constexpr auto doriTable = commandTable(
    doriInfo, joinedRows(cameraRows<DoriResult>, doriEchoRows, sensorRows<DoriResult>, doriOwnRows),
    doriLines);

}  // namespace

std::unique_ptr<Command> makeDoriCommand() { return std::make_unique<TabledCommand<Dori, doriTable>>(); }

}  // namespace cli
