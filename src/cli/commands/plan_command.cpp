#include <algorithm>
#include <array>
#include <cmath>

#include "cli/commands/command.hpp"
#include "cli/commands/commands.hpp"
#include "cli/commands/option_help.hpp"
#include "cli/commands/plan_case.hpp"
#include "cli/commands/plan_summary.hpp"
#include "report/markup_text.hpp"

namespace cli {

namespace {

constexpr std::array<OptionUse, 16> planOptions{{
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
     "The detail level asked for at the target, a name of the --standard set; or give --ppm. Example: "
     "--level identify"},
    {Option::Ppm, Need::ChoiceA,
     "The pixel density asked for at the target, in pixels per metre; or give --level. Example: --ppm 250"},
    {Option::Tilt, Need::Optional,
     "Degrees below the horizontal, -90 to 90 (negative looks up); default: aimed at the target. "
     "Example: --tilt 15"},
    {Option::Lenses, Need::Optional,
     "The standard lenses a failing camera is proposed one from, in mm; the classic formats have their "
     "own series. Example: --lenses 2.8,4,6,8,12,16,25"},
    {Option::MaxAngle, Need::Optional,
     "Fail a camera that looks up or down at the target more steeply than this, in degrees. Example: "
     "--max-angle 30"},
}};

constexpr CommandInfo planInfo{
    .name = "plan",
    .summary = "A site of mounted cameras: does each meet its level",
    .description =
        "For each camera of a site, mounted at a height and aimed at a target at a ground distance: the "
        "slant distance, the angle down, the density at the target and the level it reaches, against the "
        "level asked; the blind zone under the camera and the farthest ground seen; whether the target "
        "and a whole person are in view. A camera passes when its density reaches the level asked, the "
        "target is inside its vertical view, and (with --max-angle) it is seen no more steeply than "
        "that. A failing camera gets the focal length it needs and the shortest standard lens that "
        "reaches the level, or the widest angle of view when given by angle. The text output is one "
        "line a camera and a summary line; exit status 1 when any camera fails. A plan runs on one core "
        "(--jobs has no effect): its summary and report follow the cameras in order.",
    .examples =
        "Examples:\n"
        "  teleopt-calc plan --format 1/2.8 --resolution 1920x1080 --lens 8 --height 4 --distance 12 "
        "--level identify --standard 2014\n"
        "  teleopt-calc plan --batch site.csv --standard 2014 --csv > site-plan.csv",
    .options = planOptions,
    .usesStandard = true,
};

using PlanRow = FieldRow<PlanResult>;

FieldValue number(double x) { return FieldValue::of(x); }
FieldValue numberIf(bool has, double x) { return has ? number(x) : FieldValue::none(); }
FieldValue levelName(const optics::DetailLevel* level) {
  return level != nullptr ? FieldValue::of(level->name) : FieldValue::none();
}

constexpr std::array<PlanRow, 10> planEchoRows{{
    {Role::Echo, "lens", Unit::Millimetre,
     [](const PlanResult& r, std::size_t) {
       return numberIf(r.shortestMm > 0 && !r.varifocal, r.shortestMm);
     }},
    {Role::Echo, "varifocal_wide", Unit::Millimetre,
     [](const PlanResult& r, std::size_t) { return numberIf(r.varifocal, r.shortestMm); }},
    {Role::Echo, "varifocal_tele", Unit::Millimetre,
     [](const PlanResult& r, std::size_t) { return numberIf(r.varifocal, r.longestMm); }},
    {Role::Echo, "height", Unit::Length,
     [](const PlanResult& r, std::size_t) { return number(r.geometry.camera.mountingHeight); }},
    {Role::Echo, "distance", Unit::Length,
     [](const PlanResult& r, std::size_t) { return number(r.geometry.camera.groundDistance); }},
    {Role::Echo, "target_height", Unit::Length,
     [](const PlanResult& r, std::size_t) { return number(r.geometry.camera.targetHeight); }},
    {Role::Echo, "person_height", Unit::Length,
     [](const PlanResult& r, std::size_t) { return number(r.geometry.camera.personHeight); }},
    {Role::Echo, "level", Unit::None, [](const PlanResult& r, std::size_t) { return levelName(r.level); }},
    {Role::Echo, "ppm_needed", Unit::None,
     [](const PlanResult& r, std::size_t) { return number(r.ppmAsked); }},
    {Role::Echo, "max_angle", Unit::Degree,
     [](const PlanResult& r, std::size_t) {
       const std::optional<double>& limit = r.geometry.camera.maxAngleDeg;
       return numberIf(limit.has_value(), limit.value_or(0));
     }},
}};

constexpr std::array<PlanRow, 28> planResultRows{{
    {Role::Result, "angle_h", Unit::Degree,
     [](const PlanResult& r, std::size_t) { return number(r.geometry.camera.horizontalAngleDeg); }},
    {Role::Result, "angle_v", Unit::Degree,
     [](const PlanResult& r, std::size_t) { return number(r.geometry.camera.verticalAngleDeg); }},
    {Role::Result, "focal_length", Unit::Millimetre,
     [](const PlanResult& r, std::size_t) { return numberIf(r.focalMm > 0, r.focalMm); }},
    {Role::Result, "tilt", Unit::Degree,
     [](const PlanResult& r, std::size_t) { return number(r.geometry.tiltDeg); }},
    {Role::Result, "angle_down", Unit::Degree,
     [](const PlanResult& r, std::size_t) { return number(r.geometry.angleToTargetDeg); }},
    {Role::Result, "slant_distance", Unit::Length,
     [](const PlanResult& r, std::size_t) { return number(r.geometry.slantDistance); }},
    {Role::Result, "axial_distance", Unit::Length,
     [](const PlanResult& r, std::size_t) { return number(r.geometry.axialDistance); }},
    {Role::Result, "field_width", Unit::Length,
     [](const PlanResult& r, std::size_t) { return number(r.fieldWidth); }},
    {Role::Result, "ppm", Unit::None, [](const PlanResult& r, std::size_t) { return number(r.ppm); }},
    {Role::Result, "ppm_centre", Unit::None,
     [](const PlanResult& r, std::size_t) { return numberIf(r.centrePpm > 0, r.centrePpm); }},
    {Role::Result, "ppm_edge", Unit::None,
     [](const PlanResult& r, std::size_t) { return numberIf(r.edgePpm > 0, r.edgePpm); }},
    {Role::Result, "ppf", Unit::None, [](const PlanResult& r, std::size_t) { return number(r.ppf); },
     Repeat::Imperial},
    {Role::Result, "level_reached", Unit::None,
     [](const PlanResult& r, std::size_t) { return levelName(r.reached); }},
    {Role::Result, "verdict", Unit::None,
     [](const PlanResult& r, std::size_t) { return FieldValue::of(verdictWord(r)); }},
    {Role::Result, "reason", Unit::None,
     [](const PlanResult& r, std::size_t) {
       return r.shortfall == PlanShortfall::None ? FieldValue::none()
                                                 : FieldValue::of(shortfallText(r.shortfall));
     }},
    {Role::Result, "margin_percent", Unit::None,
     [](const PlanResult& r, std::size_t) { return number(r.marginPercent); }},
    {Role::Result, "density_reached", Unit::None,
     [](const PlanResult& r, std::size_t) { return FieldValue::flagOf(r.densityOk); }},
    {Role::Result, "target_in_view", Unit::None,
     [](const PlanResult& r, std::size_t) { return FieldValue::flagOf(r.geometry.targetInView); }},
    {Role::Result, "person_in_view", Unit::None,
     [](const PlanResult& r, std::size_t) { return FieldValue::flagOf(r.geometry.personInView); }},
    {Role::Result, "within_max_angle", Unit::None,
     [](const PlanResult& r, std::size_t) { return FieldValue::flagOf(r.geometry.withinMaxAngle); }},
    {Role::Result, "focal_length_needed", Unit::Millimetre,
     [](const PlanResult& r, std::size_t) { return numberIf(r.neededMm > 0, r.neededMm); }},
    {Role::Result, "lens_proposed", Unit::Millimetre,
     [](const PlanResult& r, std::size_t) { return FieldValue::of(r.proposedMm); }},
    {Role::Result, "widest_hfov", Unit::Degree,
     [](const PlanResult& r, std::size_t) { return numberIf(r.widestHfovDeg > 0, r.widestHfovDeg); }},
    {Role::Result, "varifocal_reaches", Unit::None,
     [](const PlanResult& r, std::size_t) {
       return r.varifocal ? FieldValue::flagOf(r.varifocalReaches) : FieldValue::none();
     }},
    {Role::Result, "ground_seen", Unit::None,
     [](const PlanResult& r, std::size_t) { return FieldValue::flagOf(r.geometry.ground.has_value()); }},
    {Role::Result, "blind_zone", Unit::Length,
     [](const PlanResult& r, std::size_t) {
       return numberIf(r.geometry.ground.has_value(), r.geometry.ground ? r.geometry.ground->nearest : 0);
     }},
    {Role::Result, "farthest_ground", Unit::Length,
     [](const PlanResult& r, std::size_t) {
       const bool far = r.geometry.ground && r.geometry.ground->farthest;
       return numberIf(far, far ? *r.geometry.ground->farthest : 0);
     }},
    {Role::Result, "to_horizon", Unit::None,
     [](const PlanResult& r, std::size_t) {
       return FieldValue::flagOf(r.geometry.ground && !r.geometry.ground->farthest);
     }},
}};

// Printed figures never promise more than the camera gives: a density down,
// a blind zone up, at the printed precision.
float roundedDown(double x, int decimals) { return static_cast<float>(optics::roundedDown(x, decimals)); }
float roundedUp(double x, int decimals) { return static_cast<float>(optics::roundedUp(x, decimals)); }

// Level names padded to the longest of both sets, so that the figures
// after them line up from camera to camera.
constexpr std::size_t levelWidth = 12;

std::string padded(std::string text) {
  text.resize(std::max(levelWidth, text.size()), ' ');
  return text;
}

// One line a camera: verdict, level reached and asked, px/m, slant distance,
// blind zone.
void planLine(const PlanResult& r, const RunOptions& run, LineValues& line) {
  const std::string reached(r.reached != nullptr ? r.reached->name : "none");
  const std::string asked = r.level != nullptr
                                ? std::string(r.level->name)
                                : report::figureText(r.ppmAsked, 0, report::Rounding::Nearest) + " px/m";
  // With feet, px/ft beside px/m.
  const std::string perFoot = run.units == optics::UnitsMode::Imperial
                                  ? " (" + report::figureText(r.ppf, 1, report::Rounding::Down) + " px/ft)"
                                  : std::string();
  line.set({r.shortfall == PlanShortfall::None ? "PASS" : "FAIL",
            line.keep(padded(reached) + " asked " + padded(asked)), roundedDown(r.ppm, 1), line.keep(perFoot),
            static_cast<float>(r.geometry.slantDistance), run.unitSymbol()});
}

constexpr std::array<TextLine<PlanResult>, 2> planLines{{
    {"& & #####.# px/m&  slant ###.## &  blind zone ###.## &",
     [](const PlanResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       if (!r.geometry.ground) return false;
       planLine(r, run, line);
       line.values.emplace_back(roundedUp(r.geometry.ground->nearest, 2));
       line.values.emplace_back(run.unitSymbol());
       return true;
     }},
    {"& & #####.# px/m&  slant ###.## &  no ground in view",
     [](const PlanResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       if (r.geometry.ground) return false;
       planLine(r, run, line);
       return true;
     }},
}};

struct Plan {
  void solve(const CaseValues& values, const RunOptions& run, PlanResult& r) { solver.solve(values, run, r); }

  static void heading(const RunOptions& run, std::string& text) {
    text += "Each camera: its verdict, the level it reaches and the level asked (";
    text += run.standard->year;
    text += " set), the density at the target, the slant distance, the blind zone\n";
  }

  static std::unique_ptr<RunSummary> summary(const RunOptions& run, const ReportPaths& paths) {
    return makePlanSummary(run, paths);
  }

  PlanSolver solver;
};

constexpr auto planTable = commandTable(
    planInfo, joinedRows(cameraRows<PlanResult>, planEchoRows, sensorRows<PlanResult>, planResultRows),
    planLines);

}  // namespace

std::span<const OptionUse> planOptionUses() { return planOptions; }

std::unique_ptr<Command> makePlanCommand() { return std::make_unique<TabledCommand<Plan, planTable>>(); }

}  // namespace cli
