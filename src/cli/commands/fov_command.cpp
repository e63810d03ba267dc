#include <array>
#include <cmath>
#include <numbers>

#include "cli/case/format_reading.hpp"
#include "cli/case/shortest_number.hpp"
#include "cli/case/value_reading.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/commands.hpp"
#include "cli/commands/common_fields.hpp"
#include "cli/commands/option_help.hpp"
#include "format/result_lines.hpp"
#include "optics/calculator_cases.hpp"
#include "report/markup_text.hpp"

namespace cli {

namespace {

constexpr std::array<OptionUse, 7> fovOptions{{
    {Option::Format, Need::ChoiceB, help::format},
    {Option::Aspect, Need::Optional, help::aspect},
    {Option::Hfov, Need::ChoiceB, help::hfov},
    {Option::Vfov, Need::Optional, help::vfov},
    {Option::Resolution, Need::Optional,
     "With --hfov and no --vfov: the resolution whose aspect gives the height. Example: --resolution "
     "1920x1080"},
    {Option::Distance, Need::Required, help::distance},
    {Option::Lens, Need::Required, help::cameraLens, Option::Hfov},
}};

constexpr CommandInfo fovInfo{
    .name = "fov",
    .summary = "The field of view of a lens at a distance",
    .description = "The field of view a lens covers at a distance, and its angles of view",
    .examples =
        "Examples:\n"
        "  teleopt-calc fov --format 1/2 --distance 10 --lens 8\n"
        "  teleopt-calc fov --format 1/2.8 --aspect 16:9 --distance 25 --lens 4 --csv\n"
        "  teleopt-calc fov --hfov 102 --vfov 54 --distance 10\n"
        "  teleopt-calc fov --batch cameras.csv --csv > fields.csv",
    .options = fovOptions,
    .takesVarifocalLens = true,
};

struct FovResult {
  FormatEcho format;
  // As typed, for the picture's title.
  std::string_view distanceText;
  std::string_view lensText;
  float distance;
  float lensMm;
  optics::FieldOfView field;
  optics::AnglesOfView angles;
  // A camera given by its datasheet's angles: the field worked out in double.
  CameraEcho camera;
  double width;
  double height;
  bool byAngle() const { return camera.byAngle(); }
};

constexpr std::array<FieldRow<FovResult>, 7> fovOwnRows{{
    {Role::Echo, "hfov", Unit::Degree,
     [](const FovResult& r, std::size_t) {
       return r.byAngle() ? FieldValue::of(r.camera.horizontalDeg) : FieldValue::none();
     }},
    {Role::Echo, "vfov", Unit::Degree,
     [](const FovResult& r, std::size_t) {
       return r.byAngle() && r.camera.verticalDeg > 0 ? FieldValue::of(r.camera.verticalDeg)
                                                      : FieldValue::none();
     }},
    {Role::Echo, "resolution", Unit::None,
     [](const FovResult& r, std::size_t) {
       return r.byAngle() && !r.camera.resolutionText.empty() ? FieldValue::of(r.camera.resolutionText)
                                                              : FieldValue::none();
     }},
    {Role::Echo, "distance", Unit::Length,
     [](const FovResult& r, std::size_t) { return FieldValue::of(r.distance); }},
    {Role::Echo, "lens", Unit::Millimetre,
     [](const FovResult& r, std::size_t) {
       return r.byAngle() ? FieldValue::none() : FieldValue::of(r.lensMm);
     }},
    {Role::Result, "field_width", Unit::Length,
     [](const FovResult& r, std::size_t) {
       return r.byAngle() ? FieldValue::of(r.width) : FieldValue::of(r.field.width);
     }},
    {Role::Result, "field_height", Unit::Length,
     [](const FovResult& r, std::size_t) {
       return r.byAngle() ? FieldValue::of(r.height) : FieldValue::of(r.field.height);
     }},
}};

constexpr std::array<TextLine<FovResult>, 4> fovOwnLines{{
    {format::lensAtDistanceLine,
     [](const FovResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({r.lensMm, r.distance, run.unitWord()});
       return !r.byAngle() && !isLongLens(r.lensMm);
     }},
    {longLensAtDistanceLine,
     [](const FovResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({r.lensMm, r.distance, run.unitWord()});
       return !r.byAngle() && isLongLens(r.lensMm);
     }},
    {"           A & at #####.## & will see",
     [](const FovResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       if (!r.byAngle()) return false;
       line.set({line.keep(r.camera.label()), r.distance, run.unitWord()});
       return true;
     }},
    {format::areaLine,
     [](const FovResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({r.field.width, run.unitWord(), r.field.height, run.unitWord()});
       return true;
     }},
}};

struct Fov {
  void solve(const CaseValues& values, const RunOptions& run, FovResult& r) {
    r.distanceText = values[slot(Option::Distance)];
    if (!isGiven(values, Option::Format)) {
      solveByAngle(values, run, r);
      return;
    }
    r.camera.view = {};
    checkCameraOptions(values, true);
    if (isGiven(values, Option::Resolution))
      throw CaseFailure(optionName(Option::Resolution), "on fov the resolution goes with --hfov");
    r.format = readFormatEcho(formats, values);
    r.distance = readPositive(r.distanceText, Option::Distance);
    r.lensText = values[slot(Option::Lens)];
    r.lensMm = readLensMm(r.lensText, Option::Lens);

    const float distanceMm =
        computed(Option::Distance, [&] { return optics::lengthToMillimetres(r.distance, run.units); });
    const optics::FieldOfViewCase view = computed(Option::Distance, [&] {
      return optics::fieldOfViewCase(r.format.choice.sensor, distanceMm, r.lensMm, run.units);
    });
    r.field = view.field;
    r.angles = view.angles;
  }

  // The width seen at d is 2 d tan(h/2), the height 2 d tan(v/2).
  void solveByAngle(const CaseValues& values, const RunOptions&, FovResult& r) {
    checkCameraOptions(values, true);
    cameras.read(values, 0, r.camera);
    r.format = {};
    r.lensMm = 0;
    r.lensText = {};
    const double distance = readExactPositive(r.distanceText, Option::Distance);
    r.distance = static_cast<float>(distance);
    r.width = r.camera.view.widthAt(distance);
    r.height = r.camera.view.heightAt(distance);
    r.field = {0, 0, static_cast<float>(r.width), static_cast<float>(r.height)};
    const double degreesPerRadian = 180 / std::numbers::pi;
    const double diagonal = 2 * std::atan(std::hypot(r.width, r.height) / (2 * distance)) * degreesPerRadian;
    r.angles = {static_cast<float>(r.camera.view.horizontalDeg),
                static_cast<float>(r.camera.view.verticalDeg), static_cast<float>(diagonal)};
  }

  static report::CoveragePicture picture(const FovResult& r, const RunOptions& run) {
    const std::string unit(run.unitSymbol());
    report::CoveragePicture picture;
    picture.title = r.byAngle() ? r.camera.label() + ", "
                                : r.format.label() + ", " + shortestNumberText(r.lensMm) + " mm lens, ";
    const double width = r.byAngle() ? r.width : r.field.width;
    const double height = r.byAngle() ? r.height : r.field.height;
    picture.title += report::fixedNumber(width, 2) + " x " + report::fixedNumber(height, 2) + " " + unit +
                     " at " + shortestNumberText(r.distance) + " " + unit;
    picture.horizontalAngleDeg = r.angles.horizontalDeg;
    picture.range = r.distance;
    picture.unitName = unit;
    return picture;
  }

  FormatReader formats;
  CameraReader cameras;
};

constexpr auto fovTable =
    commandTable(fovInfo, joinedRows(formatRows<FovResult>, fovOwnRows, angleRows<FovResult>),
                 joinedRows(fovOwnLines, angleLines<FovResult>));

}  // namespace

std::unique_ptr<Command> makeFovCommand() { return std::make_unique<TabledCommand<Fov, fovTable>>(); }

}  // namespace cli
