/*
 * Works out how many pixels a camera puts on each metre at a given distance, and which detail
 * level that reaches. Density::solve turns the camera options into a view, and the field size and
 * the densities on the axis and at the edges all come from that view and the distance. Rows and
 * text lines read the finished DensityResult; picture draws the same result as a coverage fan. A
 * lens of 0 means the camera was described by its angle of view alone, and the output functions
 * test for it. Lengths are in the run's unit throughout, while ppm stays per metre.
 */
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cases/detail_text.hpp"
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
#include "format/result_lines.hpp"
#include "optics/camera.hpp"
#include "optics/detail_levels.hpp"
#include "optics/safe_figures.hpp"
#include "optics/units.hpp"
#include "report/coverage_svg.hpp"
#include "report/markup_text.hpp"

namespace cli {

namespace {

// --lens is required unless --hfov takes its place, which is why solve accepts a case without a
// lens. How the camera options may be combined is checked by checkCameraOptions at the start of
// solve.
constexpr std::array<OptionUse, 8> densityOptions{{
    {Option::Format, Need::ChoiceB, help::cameraFormat},
    {Option::Aspect, Need::Optional, help::aspect},
    {Option::PixelPitch, Need::ChoiceB, help::pixelPitch},
    {Option::Hfov, Need::ChoiceB, help::hfov, std::nullopt, true},
    {Option::Vfov, Need::Optional, help::vfov},
    {Option::Resolution, Need::Required, help::resolution},
    {Option::Lens, Need::Required, help::cameraLens, Option::Hfov},
    {Option::Distance, Need::Required, help::distance},
}};

constexpr CommandInfo densityInfo{
    .name = "density",
    .summary = "Pixel density and detail level at a distance",
    .description =
        "The pixel density across the field of a camera at a distance, and the highest detail "
        "level it reaches in the 2014 and the 2025 set, or in the one set of --standard or --levels. "
        "With a lens the density is the one on the axis; with the datasheet's angle of view as well, the "
        "lens model gives it at the picture's edges too",
    .examples =
        "Examples:\n"
        "  teleopt-calc density --format 1/2.8 --resolution 1920x1080 --lens 4 --distance 12\n"
        "  teleopt-calc density --format 1/2.8 --resolution 3840x2160 --lens 8 --distance 60 --units feet\n"
        "  teleopt-calc density --format 1/2.8 --resolution 1920x1080 --lens 2.8 --hfov 105 --distance 3",
    .options = densityOptions,
    .usesStandard = true,
    .takesVarifocalLens = true,
};

// Names the highest level reached, or, when there is none, the first level as the bar that was
// missed. That relies on each set being non-empty and starting with its least demanding level: if
// that level were 25 px/m, a density of 20 would give "none, below" and that level's text.
std::string reachedText(const optics::DetailStandard& standard, double pixelsPerMetre,
                        optics::UnitsMode units) {
  if (const optics::DetailLevel* level = optics::highestLevelReached(standard.levels, pixelsPerMetre))
    return levelText(*level, units);
  return "none, below " + levelText(standard.levels.front(), units);
}

struct DensityResult : CameraEcho {
  double lensMm;  // 0 by angle
  double distance;
  double fieldWidth;
  double fieldHeight;
  double ppm;                            // on the axis, the picture's centre
  double edgePpm;                        // at its left and right edges, at the same distance
  // Stays 0 in a metric run, where the row and the line that show it are marked as imperial.
  double ppf;                            // with feet only
  // Null when the run names no set; the level row then goes through the known sets by index.
  const optics::DetailStandard* chosen;  // the run's set, if it names one
};

using DensityRow = FieldRow<DensityResult>;

constexpr std::array<DensityRow, 2> densityEchoRows{{
    {Role::Echo, "lens", Unit::Millimetre,
     [](const DensityResult& r, std::size_t) {
       // Without a lens the field is left without a value, so that the marker 0 is not taken for a
       // focal length.
       return r.lensMm > 0 ? FieldValue::of(r.lensMm) : FieldValue::none();
     }},
    {Role::Echo, "distance", Unit::Length,
     [](const DensityResult& r, std::size_t) { return FieldValue::of(r.distance); }},
}};

constexpr std::array<DensityRow, 7> densityOwnRows{{
    // The lens of this row: one end of a varifocal one.
    {Role::Result, "focal_length", Unit::Millimetre,
     [](const DensityResult& r, std::size_t) {
       return r.lensMm > 0 ? FieldValue::of(r.lensMm) : FieldValue::none();
     }},
    {Role::Result, "field_width", Unit::Length,
     [](const DensityResult& r, std::size_t) { return FieldValue::of(r.fieldWidth); }},
    {Role::Result, "field_height", Unit::Length,
     [](const DensityResult& r, std::size_t) { return FieldValue::of(r.fieldHeight); }},
    {Role::Result, "ppm", Unit::None,
     [](const DensityResult& r, std::size_t) { return FieldValue::of(r.ppm); }},
    {Role::Result, "ppm_edge", Unit::None,
     [](const DensityResult& r, std::size_t) {
       // solve computes an edge density for any camera, but it is given out only when the camera's
       // data support one.
       return r.knowsEdge() ? FieldValue::of(r.edgePpm) : FieldValue::none();
     }},
    {Role::Result, "ppf", Unit::None,
     [](const DensityResult& r, std::size_t) { return FieldValue::of(r.ppf); }, Repeat::Imperial},
    {Role::Result, "level", Unit::None,
     [](const DensityResult& r, std::size_t standard) {
       // The index matters only when no set was chosen; with a chosen set it is ignored.
       const optics::DetailStandard& set =
           r.chosen != nullptr ? *r.chosen : optics::detailStandards[standard];
       // Judged on the unrounded density, as the text line does through reachedText, so that both
       // outputs name the same level.
       const optics::DetailLevel* level = optics::highestLevelReached(set.levels, r.ppm);
       return level != nullptr ? FieldValue::of(level->name) : FieldValue::none();
     },
     Repeat::PerStandard},
}};

// Three of these lines open the result, for a normal lens, a long lens and no lens, and their
// conditions exclude one another. The same holds for the two density lines, which split on
// distorted(). A function may fill its values before it returns false, since the return value
// alone decides whether the line is used.
constexpr std::array<TextLine<DensityResult>, 10> densityLines{{
    // The notes are written here, as only the text output shows them.
    {"           &",
     [](const DensityResult& r, const RunOptions&, LineValues& line, std::size_t) {
       std::string note;
       r.writeReadingNote(note);
       // An empty note drops the whole line, which would otherwise show as bare indentation.
       if (note.empty()) return false;
       // The note is a local string, so it is moved into the line's keeping before this function
       // ends.
       line.set({line.keep(std::move(note))});
       return true;
     }},
    {"           &",
     [](const DensityResult& r, const RunOptions&, LineValues& line, std::size_t) {
       std::string note;
       r.writeLensModelNote(note);
       if (note.empty()) return false;
       line.set({line.keep(std::move(note))});
       return true;
     }},
    {format::lensAtDistanceLine,
     [](const DensityResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({static_cast<float>(r.lensMm), static_cast<float>(r.distance), run.unitWord()});
       return r.lensMm > 0 && !isLongLens(r.lensMm);
     }},
    {longLensAtDistanceLine,
     [](const DensityResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({static_cast<float>(r.lensMm), static_cast<float>(r.distance), run.unitWord()});
       return isLongLens(r.lensMm);
     }},
    {"           A & at #####.## &",
     [](const DensityResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({line.keep(r.label()), static_cast<float>(r.distance), run.unitWord()});
       // Comparing with exactly 0 is sound here, because solve assigns the literal 0 when no lens
       // is given.
       return r.lensMm == 0;
     }},
    {format::areaLine,
     [](const DensityResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({static_cast<float>(r.fieldWidth), run.unitWord(), static_cast<float>(r.fieldHeight),
                 run.unitWord()});
       return true;
     }},
    {"           The density is #######.# pixels per metre",
     [](const DensityResult& r, const RunOptions&, LineValues& line, std::size_t) {
       // Rounded down so that the figure never claims a level that was missed: 249.97 prints as
       // 249.9, where rounding to nearest would print 250.0 beside a level below 250.
       line.set({static_cast<float>(optics::roundedDown(r.ppm, 1))});
       return !r.distorted();
     }},
    // With barrel distortion the centre of the picture and its edges differ.
    {"           The density is #######.# pixels per metre on the axis, #######.# at the edges",
     [](const DensityResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({static_cast<float>(optics::roundedDown(r.ppm, 1)),
                 static_cast<float>(optics::roundedDown(r.edgePpm, 1))});
       return r.distorted();
     }},
    {"           or #######.# pixels per foot",
     [](const DensityResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({static_cast<float>(optics::roundedDown(r.ppf, 1))});
       return true;
     },
     Repeat::Imperial},
    {"           The & detail level reached is &",
     [](const DensityResult& r, const RunOptions& run, LineValues& line, std::size_t standard) {
       const optics::DetailStandard& set = judgedStandard(run, standard);
       line.set({set.year, line.keep(reachedText(set, r.ppm, run.units))});
       return true;
     },
     Repeat::PerStandard},
}};

struct Density {
  // The order matters: the options are checked first, the lens is read next because the camera
  // reader takes it, and the view that reader fills is needed for everything after the distance.
  void solve(const CaseValues& values, const RunOptions& run, DensityResult& r) {
    checkCameraOptions(values, true);
    r.lensMm = isGiven(values, Option::Lens) ? readExactLensMm(values[slot(Option::Lens)], Option::Lens) : 0;
    cameras.read(values, r.lensMm, r);
    r.distance = readExactPositive(values[slot(Option::Distance)], Option::Distance);
    // Width and height come out in the unit of the distance, so no conversion is needed before
    // they are printed with the run's unit word.
    r.fieldWidth = r.view.widthAt(r.distance);
    r.fieldHeight = r.view.heightAt(r.distance);
    // The distance may be in feet, so the units go along with it and the density still comes out
    // per metre.
    r.ppm = optics::densityAt(r.view, r.distance, run.units);
    r.edgePpm = optics::edgeDensityAt(r.view, r.distance, run.units);
    // Pixels per metre times metres per foot gives pixels per foot: 100 px/m times 0.3048 is
    // 30.48, which the text shows as 30.4.
    r.ppf = run.units == optics::UnitsMode::Imperial ? r.ppm * optics::metresPerUnit(run.units) : 0;
    // run.standard may be set without the user having asked for it, as picture uses it either way;
    // standardChosen tells the two cases apart.
    r.chosen = run.standardChosen ? run.standard : nullptr;
  }

  // The levels' bands as dori draws them, out past the distance asked
  // about, which is marked with its density.
  static report::CoveragePicture picture(const DensityResult& r, const RunOptions& run) {
    // Leaves room beyond the marked distance: a target at 12 gives a range of 15, so the mark sits
    // at four fifths of the fan.
    constexpr double beyondTarget = 1.25;
    report::CoveragePicture picture;
    picture.title = r.label() + ", " + std::string(r.resolutionText) + ", ";
    if (r.lensMm > 0) picture.title += shortestNumberText(static_cast<float>(r.lensMm)) + " mm lens, ";
    // A picture shows one set, so it takes run.standard even when the text and fields report on
    // several. The pointer must not be null here.
    picture.title += std::string(run.standard->year) + " levels";
    picture.horizontalAngleDeg = r.view.horizontalDeg;
    picture.unitName = run.unitSymbol();
    // Each band ends where the density on the axis has fallen to that level's figure, whether or
    // not the target lies inside it.
    for (const optics::DetailLevel& level : run.standard->levels) {
      picture.bands.push_back({std::string(level.name),
                               optics::farthestDistance(r.view, level.pixelsPerMetre, run.units),
                               level.pixelsPerMetre});
    }
    picture.range = r.distance * beyondTarget;
    picture.target = r.distance;
    // Rounds the density down to one decimal like the text output, so the label and the printed
    // line agree.
    picture.targetLabel = shortestNumberText(static_cast<float>(r.distance)) + " " + picture.unitName + ": " +
                          report::figureText(r.ppm, 1, report::Rounding::Down) + " px/m, " +
                          reachedText(*run.standard, r.ppm, run.units);
    return picture;
  }

  CameraReader cameras;
};

// The shared camera and sensor rows are instantiated for DensityResult, which carries the camera's
// data through its CameraEcho base.
constexpr auto densityTable = commandTable(
    densityInfo,
    joinedRows(cameraRows<DensityResult>, densityEchoRows, sensorRows<DensityResult>, densityOwnRows),
    densityLines);

}  // namespace

std::unique_ptr<Command> makeDensityCommand() {
  return std::make_unique<TabledCommand<Density, densityTable>>();
}

}  // namespace cli
