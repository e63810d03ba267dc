/*
 * Judges a site's mounted cameras one by one and presents each as fields and as a line of text.
 * Plan::solve reads the camera, has solvePlan work out the figures, then words the fix and the
 * warnings from them. The row tables and the line template take their values from that finished
 * outcome, so they need solve to have run first. The run's standard supplies the levels, the
 * heading's year and the width of the name columns. Rows leave a field empty where a figure does
 * not apply, while the text line drops that part or says so in words.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cases/option.hpp"
#include "cases/run_options.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/fields.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/command_table.hpp"
#include "cli/commands/commands.hpp"
#include "cli/commands/common_fields.hpp"
#include "cli/commands/option_help.hpp"
#include "cli/commands/plan_summary.hpp"
#include "cli/commands/run_observer.hpp"
#include "optics/detail_levels.hpp"
#include "optics/failure.hpp"
#include "optics/lens_for_density.hpp"
#include "optics/mounting.hpp"
#include "optics/units.hpp"
#include "plan/plan_case.hpp"
#include "report/markup_text.hpp"

namespace cli {

using namespace plan;

namespace {

// A lens is required, but the angle of view named as its last value may take its place. Level and
// ppm share one choice group, as either can state what is asked.
constexpr std::array<OptionUse, 17> planOptions{{
    {Option::Format, Need::Optional, help::cameraFormat},
    {Option::Aspect, Need::Optional, help::aspect},
    {Option::PixelPitch, Need::Optional, help::pixelPitch},
    {Option::Lens, Need::Required,
     "Focal length of the lens in mm, 1 to 3000, or a varifocal lens MIN-MAX: its shortest setting that "
     "reaches the level is the one planned, else its longest; with --hfov a fixed lens beside --format or "
     "--pixel-pitch (the lens model). Example: --lens 2.8-12",
     Option::Hfov},
    {Option::Hfov, Need::Optional, help::hfov},
    {Option::Vfov, Need::Optional, help::vfov},
    {Option::Resolution, Need::Required, help::resolution},
    {Option::Height, Need::Required,
     "Mounting height of the lens above the ground, in metres (feet with --units feet). Example: --height 4"},
    {Option::Distance, Need::Required,
     "Ground distance from the foot of the mast or wall to the target. Example: --distance 12"},
    {Option::TargetHeight, Need::Optional,
     "Height above the ground of what must be seen; default 1.6 m (5.25 ft), a face. Example: "
     "--target-height 0.5"},
    {Option::PersonHeight, Need::Optional,
     "A whole person at the target, for the whole-person check; default 1.8 m (5.9 ft). Example: "
     "--person-height 1.7"},
    {Option::Level, Need::ChoiceA,
     "The detail level asked for at the target, a name of the --standard set; or give --ppm. From "
     "recognise (2014) or perceive (2025) up a level judges the face: the target must be in view, seen "
     "no more steeply than 30 degrees up or down for recognise and perceive, 15 for the levels above; "
     "the levels below judge a whole person, who must be in view, at any angle. Example: --level "
     "identify"},
    {Option::Ppm, Need::ChoiceA,
     "The pixel density asked for at the target, in pixels per metre; or give --level. It is judged as "
     "the level of the 2025 set it reaches: 250 as characterise, on the face within 15 degrees. Example: "
     "--ppm 250"},
    {Option::Tilt, Need::Optional,
     "Degrees below the horizontal, -90 to 90 (negative looks up); default: aimed at the target. "
     "Example: --tilt 15"},
    {Option::Lenses, Need::Optional,
     "The standard lenses a failing camera is proposed one from, in mm; the classic formats have their "
     "own series. Example: --lenses 2.8,4,6,8,12,16,25"},
    {Option::MaxAngle, Need::Optional,
     "Fail a camera that looks up or down at the target more steeply than this, above 0 to 90 degrees, "
     "in place of the level's own limit (guidance ranges from 13 to 30). Example: --max-angle 20"},
    {Option::Margin, Need::Optional,
     "A design margin in percent, default 0: a camera passes only with this much more density than "
     "asked, and the focal length needed, the lens proposed, the varifocal setting and the widest angle "
     "include it. Example: --margin 10"},
}};

// The standard matters beyond the level names: solve, the heading and levelWidth all dereference
// run.standard, so usesStandard belongs with them.
constexpr CommandInfo planInfo{
    .name = "plan",
    .summary = "A site of mounted cameras: does each meet its level",
    .description =
        "For each camera of a site, mounted at a height and aimed at a target at a ground distance: the "
        "slant distance, the angle down, the density at the target and the level it reaches, against the "
        "level asked; the blind zone under the camera and the farthest ground seen; whether the target "
        "and a whole person are in view. A camera passes when its density reaches the level asked (with "
        "--margin on top), what the level judges is inside its vertical view (the face, the target, from "
        "recognise or perceive up; a whole person below), and the face is seen no more steeply than the "
        "level's limit (30 degrees for recognise and perceive, 15 above; --max-angle in its place). A "
        "failing camera gets why and the fix: the focal length it needs and the shortest standard lens "
        "that reaches the level, or the widest angle of view when given by angle; for a view too steep "
        "the nearest distance and the mounting height that meet the limit; the tilt that brings into "
        "view what must be in it. A varifocal setting is rounded up to 0.1 mm, as an installer sets it. "
        "A camera given by an --hfov over 60 degrees without --vfov is warned of: its vertical angle is "
        "worked out for a lens without distortion. The text output is one line a camera and a summary "
        "line; exit status 1 when any camera fails. A batch runs on every core; the rows, the summary "
        "and the report follow the cameras in order.",
    .examples =
        "Examples:\n"
        "  teleopt-calc plan --format 1/2.8 --resolution 1920x1080 --lens 8 --height 4 --distance 12 "
        "--level identify --standard 2014\n"
        "  teleopt-calc plan --batch site.csv --standard 2014 --csv > site-plan.csv",
    .options = planOptions,
    .usesStandard = true,
};

using PlanRow = FieldRow<PlanOutcome>;

// The row functions below go through these helpers so that an empty field is decided in one way.
FieldValue number(double x) { return FieldValue::of(x); }
// The number is evaluated before the flag is looked at, so a caller must pass something valid even
// when has is false. That is why the rows below use value_or(0) or a conditional instead of
// reading an optional directly.
FieldValue numberIf(bool has, double x) { return has ? number(x) : FieldValue::none(); }
// A density asked as a plain number has no level, and a weak camera may reach none; both come as a
// null pointer and leave the field empty.
FieldValue levelName(const optics::DetailLevel* level) {
  return level != nullptr ? FieldValue::of(level->name) : FieldValue::none();
}

// What was asked, with defaults filled in: the lengths are read from the geometry's camera, not
// from the typed options.
constexpr std::array<PlanRow, 11> planEchoRows{{
    {Role::Echo, "lens", Unit::Millimetre,
     [](const PlanOutcome& r, std::size_t) {
       // A fixed 8 mm lens fills this field alone. A 2.8-12 lens leaves it empty and fills the
       // wide and tele fields instead, and a camera given by angle has 0 here and leaves all three
       // empty.
       return numberIf(r.shortestMm > 0 && !r.varifocal, r.shortestMm);
     }},
    {Role::Echo, "varifocal_wide", Unit::Millimetre,
     [](const PlanOutcome& r, std::size_t) { return numberIf(r.varifocal, r.shortestMm); }},
    {Role::Echo, "varifocal_tele", Unit::Millimetre,
     [](const PlanOutcome& r, std::size_t) { return numberIf(r.varifocal, r.longestMm); }},
    {Role::Echo, "height", Unit::Length,
     [](const PlanOutcome& r, std::size_t) { return number(r.geometry.camera.mountingHeight); }},
    {Role::Echo, "distance", Unit::Length,
     [](const PlanOutcome& r, std::size_t) { return number(r.geometry.camera.groundDistance); }},
    {Role::Echo, "target_height", Unit::Length,
     [](const PlanOutcome& r, std::size_t) { return number(r.geometry.camera.targetHeight); }},
    {Role::Echo, "person_height", Unit::Length,
     [](const PlanOutcome& r, std::size_t) { return number(r.geometry.camera.personHeight); }},
    {Role::Echo, "level", Unit::None,
     [](const PlanOutcome& r, std::size_t) { return levelName(r.asked.level); }},
    {Role::Echo, "ppm_needed", Unit::None,
     [](const PlanOutcome& r, std::size_t) { return number(r.asked.pixelsPerMetre); }},
    {Role::Echo, "max_angle", Unit::Degree,
     [](const PlanOutcome& r, std::size_t) {
       // Echoes the limit only if the user gave one; the limit the camera is judged by is the
       // angle_limit field among the results.
       return numberIf(r.maxAngleGiven.has_value(), r.maxAngleGiven.value_or(0));
     }},
    {Role::Echo, "margin", Unit::None,
     [](const PlanOutcome& r, std::size_t) { return number(r.asked.marginPercent); }},
}};

// Figures that are 0 when they do not apply, such as the focal length by angle or the densities at
// the centre and edge, are shown as empty fields, not as zeros.
constexpr std::array<PlanRow, 32> planResultRows{{
    {Role::Result, "angle_h", Unit::Degree,
     [](const PlanOutcome& r, std::size_t) { return number(r.geometry.camera.horizontalAngleDeg); }},
    {Role::Result, "angle_v", Unit::Degree,
     [](const PlanOutcome& r, std::size_t) { return number(r.geometry.camera.verticalAngleDeg); }},
    {Role::Result, "focal_length", Unit::Millimetre,
     [](const PlanOutcome& r, std::size_t) { return numberIf(r.focalMm > 0, r.focalMm); }},
    {Role::Result, "tilt", Unit::Degree,
     [](const PlanOutcome& r, std::size_t) { return number(r.geometry.tiltDeg); }},
    {Role::Result, "angle_down", Unit::Degree,
     [](const PlanOutcome& r, std::size_t) { return number(r.geometry.angleToTargetDeg); }},
    {Role::Result, "slant_distance", Unit::Length,
     [](const PlanOutcome& r, std::size_t) { return number(r.geometry.slantDistance); }},
    {Role::Result, "axial_distance", Unit::Length,
     [](const PlanOutcome& r, std::size_t) { return number(r.geometry.axialDistance); }},
    {Role::Result, "field_width", Unit::Length,
     [](const PlanOutcome& r, std::size_t) { return number(r.fieldWidth); }},
    {Role::Result, "ppm", Unit::None, [](const PlanOutcome& r, std::size_t) { return number(r.ppm); }},
    {Role::Result, "ppm_centre", Unit::None,
     [](const PlanOutcome& r, std::size_t) { return numberIf(r.centrePpm > 0, r.centrePpm); }},
    {Role::Result, "ppm_edge", Unit::None,
     [](const PlanOutcome& r, std::size_t) { return numberIf(r.edgePpm > 0, r.edgePpm); }},
    {Role::Result, "ppf", Unit::None, [](const PlanOutcome& r, std::size_t) { return number(r.ppf); },
     Repeat::Imperial},
    {Role::Result, "level_reached", Unit::None,
     [](const PlanOutcome& r, std::size_t) { return levelName(r.reached); }},
    {Role::Result, "verdict", Unit::None,
     [](const PlanOutcome& r, std::size_t) { return FieldValue::of(verdictWord(r)); }},
    {Role::Result, "reason", Unit::None,
     [](const PlanOutcome& r, std::size_t) {
       // The passing case is tested first so that the field is empty then, instead of holding an
       // empty text.
       return r.passes() ? FieldValue::none() : FieldValue::of(shortfallText(r.shortfall));
     }},
    {Role::Result, "margin_percent", Unit::None,
     [](const PlanOutcome& r, std::size_t) { return number(r.density.marginPercent); }},
    {Role::Result, "fix", Unit::None,
     [](const PlanOutcome& r, std::size_t) {
       // The view points into the outcome's own string and copies nothing, so r.fix must stay
       // unchanged while the view is in use.
       return r.fix.empty() ? FieldValue::none() : FieldValue::of(std::string_view(r.fix));
     }},
    {Role::Result, "warnings", Unit::None,
     [](const PlanOutcome& r, std::size_t) {
       return r.warnings.empty() ? FieldValue::none() : FieldValue::of(std::string_view(r.warnings));
     }},
    {Role::Result, "judged", Unit::None,
     [](const PlanOutcome& r, std::size_t) { return FieldValue::of(judgedWord(r)); }},
    {Role::Result, "angle_limit", Unit::Degree,
     [](const PlanOutcome& r, std::size_t) {
       // Empty when no limit applies, which the text line writes as "no max".
       const std::optional<double>& limit = r.asked.maxViewAngleDeg;
       return numberIf(limit.has_value(), limit.value_or(0));
     }},
    {Role::Result, "density_reached", Unit::None,
     [](const PlanOutcome& r, std::size_t) { return FieldValue::flagOf(r.density.reaches); }},
    {Role::Result, "target_in_view", Unit::None,
     [](const PlanOutcome& r, std::size_t) { return FieldValue::flagOf(r.geometry.targetInView); }},
    {Role::Result, "person_in_view", Unit::None,
     [](const PlanOutcome& r, std::size_t) { return FieldValue::flagOf(r.geometry.personInView); }},
    {Role::Result, "within_max_angle", Unit::None,
     [](const PlanOutcome& r, std::size_t) { return FieldValue::flagOf(r.geometry.withinMaxAngle); }},
    {Role::Result, "focal_length_needed", Unit::Millimetre,
     [](const PlanOutcome& r, std::size_t) { return numberIf(r.neededMm > 0, r.neededMm); }},
    {Role::Result, "lens_proposed", Unit::Millimetre,
     [](const PlanOutcome& r, std::size_t) { return FieldValue::of(r.proposedMm); }},
    {Role::Result, "widest_hfov", Unit::Degree,
     [](const PlanOutcome& r, std::size_t) { return numberIf(r.widestHfovDeg > 0, r.widestHfovDeg); }},
    {Role::Result, "varifocal_reaches", Unit::None,
     [](const PlanOutcome& r, std::size_t) {
       // A fixed lens leaves this empty, since a false here would read as a varifocal lens that
       // falls short.
       return r.varifocal ? FieldValue::flagOf(r.varifocalReaches) : FieldValue::none();
     }},
    {Role::Result, "ground_seen", Unit::None,
     [](const PlanOutcome& r, std::size_t) { return FieldValue::flagOf(r.geometry.ground.has_value()); }},
    {Role::Result, "blind_zone", Unit::Length,
     [](const PlanOutcome& r, std::size_t) {
       // The conditional repeats the test because both arguments are evaluated: without it, a
       // camera that sees no ground would dereference an empty optional.
       return numberIf(r.geometry.ground.has_value(), r.geometry.ground ? r.geometry.ground->nearest : 0);
     }},
    {Role::Result, "farthest_ground", Unit::Length,
     [](const PlanOutcome& r, std::size_t) {
       // Two optionals, one inside the other, give three cases: no ground seen, ground seen up to
       // a farthest point, and ground seen with no farthest point. Only the second has a figure
       // here.
       const bool far = r.geometry.ground && r.geometry.ground->farthest;
       return numberIf(far, far ? *r.geometry.ground->farthest : 0);
     }},
    {Role::Result, "to_horizon", Unit::None,
     [](const PlanOutcome& r, std::size_t) {
       // True in the third case, ground without a farthest point. It is also false when no ground
       // is seen, so ground_seen is needed to tell that from ground that ends.
       return FieldValue::flagOf(r.geometry.ground && !r.geometry.ground->farthest);
     }},
}};

// Level names padded to the longest of the run's set (at least "characterise"),
// so that the figures after them line up from camera to camera.
constexpr std::size_t shortestLevelWidth = 12;

// Looks at every level of the set, not just those in use, so that each camera of a run gets the
// same width without knowing the others.
std::size_t levelWidth(const RunOptions& run) {
  std::size_t width = shortestLevelWidth;
  for (const optics::DetailLevel& level : run.standard->levels) width = std::max(width, level.name.size());
  return width;
}

// The max keeps resize from cutting a text longer than the column: "none" grows to 12 characters,
// while one of 15 stays whole and only pushes the line along.
std::string padded(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

// The sizes are compared before they are subtracted, because the unsigned difference would wrap to
// a huge count for a text wider than the column. A text of 5 characters in a column of 7 gets 2
// spaces.
std::string rightAligned(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// The caller chooses the rounding because the figures differ in which way they may err: the slant
// distance goes to the nearest, the blind zone up.
std::string lengthText(double x, const RunOptions& run, report::Rounding rounding) {
  return rightAligned(report::figureText(x, 2, rounding), 6) + " " + std::string(run.unitSymbol());
}

// The camera's line: verdict, level asked and reached, density and margin,
// the angle the target is seen at and its limit, what must be in view, the
// slant distance, the blind zone; then why it fails and the fix, and what
// the figures rest on that the row did not give: the figures here.
std::string planLineText(const PlanOutcome& r, const RunOptions& run) {
  // The text shows its figures as every template does, within the 32-bit
  // range; beyond it the case is an error row naming the field.
  for (const double figure : {r.ppm, r.ppf, r.density.marginPercent, r.geometry.slantDistance,
                              r.geometry.ground ? r.geometry.ground->nearest : 0.0}) {
    // The negated comparison also catches NaN, which a plain "greater than" would let through.
    // Where no ground is seen, 0.0 takes the place of the blind zone and passes the test.
    if (!(std::abs(figure) <= std::numeric_limits<float>::max()))
      throw std::invalid_argument("a figure beyond what the text writes");
  }
  // Used for the level asked and the level reached alike, so both columns have one width.
  const std::size_t width = levelWidth(run);
  std::string line = r.passes() ? "PASS " : "FAIL ";
  line += padded(r.asked.level != nullptr ? std::string(r.asked.level->name)
                                          : report::fixedNumber(r.asked.pixelsPerMetre, 3) + " px/m",
                 width);
  line += " asked, ";
  line += padded(r.reached != nullptr ? std::string(r.reached->name) : "none", width);
  // Rounded down so that a near miss does not look like a pass: 249.97 against 250 shows as 249.9,
  // not 250.0.
  line += " reached " + rightAligned(report::figureText(r.ppm, 1, report::Rounding::Down), 7) + " px/m";
  // The density per foot follows the one per metre instead of replacing it, as levels and --ppm
  // are counted per metre in either unit system.
  if (run.units == optics::UnitsMode::Imperial)
    line += " (" + rightAligned(report::figureText(r.ppf, 1, report::Rounding::Down), 6) + " px/ft)";
  // The plus sign is added by hand, zero included; a negative figure brings its own minus.
  const double margin = r.density.marginPercent;
  line += " " +
          rightAligned((margin >= 0 ? "+" : "") + report::figureText(margin, 1, report::Rounding::Down), 7) +
          " %";
  // The sign becomes a word: 12.3 is written as "12.3 deg down" and -12.3 as "12.3 deg up". The
  // extra space after "up" makes both endings equally long.
  const double down = r.geometry.angleToTargetDeg;
  line += "  " + rightAligned(report::figureText(std::abs(down), 1, report::Rounding::Nearest), 4) +
          (down < 0 ? " deg up  " : " deg down");
  const std::optional<double>& limit = r.asked.maxViewAngleDeg;
  // This is the limit the camera was judged by, whether or not the user gave it.
  line += limit ? " (max " + rightAligned(report::fixedNumber(*limit, 1), 2) + ")" : " (no max)";
  // judgedWord names what the level judges, and inView speaks for that same thing, which is why it
  // is used here and not targetInView or personInView. The padding keeps the slant distance in its
  // column.
  line += "  " + padded(std::string(judgedWord(r)) + (r.inView ? " in view" : " out of view"), 19);
  line += "slant " + lengthText(r.geometry.slantDistance, run, report::Rounding::Nearest);
  // Rounded up so that the strip under the camera is not shown shorter than it is: 3.121 becomes
  // 3.13.
  line += r.geometry.ground
              ? "  blind zone " + lengthText(r.geometry.ground->nearest, run, report::Rounding::Up)
              : "  no ground in view";
  // Where an installer sets a varifocal lens.
  if (r.varifocal) line += "; set at " + report::figureText(r.focalMm, 1, report::Rounding::Up) + " mm";
  return line;
}

// The figures, then the fix and the warnings as the outcome words them.
constexpr std::array<TextLine<PlanOutcome>, 1> planLines{{
    {"&&&&&",
     [](const PlanOutcome& r, const RunOptions& run, LineValues& line, std::size_t) {
       // Five marks in the template take five values: the figures, a separator, the fix, a
       // separator and the warnings. A separator is empty when its text is, so a passing camera
       // without warnings ends after the figures. The line text is a temporary and goes through
       // keep, while the fix and the warnings live in the outcome.
       line.set({line.keep(planLineText(r, run)), r.fix.empty() ? "" : "; ", r.fix,
                 r.warnings.empty() ? "" : "; warning: ", r.warnings});
       return true;
     }},
}};

// The solver that TabledCommand drives. solve writes to both members, so one Plan can work on only
// one case at a time.
struct Plan {
  // Read once, solved once; the words of the outcome made once for every sink.
  void solve(const CaseValues& values, const RunOptions& run, PlanOutcome& r) {
    // Has to come first: solvePlan below takes its whole input from camera.
    reader.read(values, run, camera);
    // Assigns only the PlanResult part of the outcome. The texts are set afterwards because both
    // are worded from the figures this puts in place.
    static_cast<PlanResult&>(r) =
        computed(Option::Distance, [&] { return solvePlan(camera, *run.standard, run.units); });
    // Takes the run as well as the figures, unlike the warnings, which are worded from the outcome
    // alone.
    r.fix = planFixText(r, run);
    r.warnings = planWarningText(r);
  }

  // Adds to the text it is handed and does not clear it. The year is that of the run's standard,
  // so the heading names the set the levels come from.
  static void heading(const RunOptions& run, std::string& text) {
    text += "Each camera: its verdict, the level asked and the level reached (";
    text += run.standard->year;
    text +=
        " set), the density and margin at the target, the angle it is seen at and the largest allowed, "
        "what must be in view (the face or a whole person), the slant distance, the blind zone; then why "
        "it fails and the fix\n";
  }

  // Static like the heading: it needs the run and the report paths, but no solved case.
  static std::unique_ptr<RunSummary> summary(const RunOptions& run, const ReportPaths& paths) {
    return makePlanSummary(run, paths);
  }

  // Kept as a member so that the same reader serves case after case.
  PlanReader reader;
  // Filled anew by reader.read at the start of each solve; between cases it still holds the last
  // camera.
  PlanCamera camera;
};

// The order of the joined tables is the order of the fields: the camera, the plan's own inputs,
// the sensor, then the results. The shared camera and sensor rows are templates, made here for
// PlanOutcome so that all four tables have one row type.
constexpr auto planTable = commandTable(
    planInfo, joinedRows(cameraRows<PlanOutcome>, planEchoRows, sensorRows<PlanOutcome>, planResultRows),
    planLines);

}  // namespace

// The caller owns the command. The solver and the table are both fixed by the type, so there is
// nothing to pass in.
std::unique_ptr<Command> makePlanCommand() { return std::make_unique<TabledCommand<Plan, planTable>>(); }

}  // namespace cli
