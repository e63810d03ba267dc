/*
 * Computes the width and height a lens or camera sees at a distance, with its angles of view.
 * solve takes one of two paths: a format and lens alone are worked out in 32-bit floats, while a
 * case with angles or a resolution, or without a format, goes to solveCamera and is worked out in
 * double. Both paths fill the same result, and viaCamera records which one ran, so the rows and
 * the picture know whether to read the double or the float figures. Text lines read the float
 * field, which both paths set.
 */
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cases/format_reading.hpp"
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
#include "optics/angle_of_view.hpp"
#include "optics/calculator_cases.hpp"
#include "optics/camera.hpp"
#include "optics/failure.hpp"
#include "optics/field_of_view.hpp"
#include "optics/sensor_format.hpp"
#include "optics/units.hpp"
#include "report/coverage_svg.hpp"
#include "report/markup_text.hpp"

namespace cli {

namespace {

// Format and horizontal angle share one choice group. The lens is marked required but names
// Option::Hfov beside it, and the --hfov example in the command info runs without a lens;
// solveCamera accepts that case.
constexpr std::array<OptionUse, 7> fovOptions{{
    {Option::Format, Need::ChoiceB, help::formatWithStream},
    {Option::Aspect, Need::Optional, help::aspect},
    {Option::Hfov, Need::ChoiceB, help::hfovBesideFormat, std::nullopt, true},
    {Option::Vfov, Need::Optional, help::vfov},
    {Option::Resolution, Need::Optional,
     "The camera's stream: its aspect gives the sensor area it uses (or, with --hfov alone and no --vfov, "
     "the height), so that the field is the one every other command sees; without it a format is taken "
     "as named, exactly as the interactive program does. Example: --resolution 1920x1080"},
    {Option::Distance, Need::Required, help::distance},
    {Option::Lens, Need::Required, help::cameraLensBesideFormat, Option::Hfov},
}};

constexpr CommandInfo fovInfo{
    .name = "fov",
    .summary = "The field of view of a lens at a distance",
    .description = "The field of view a lens covers at a distance, and its angles of view",
    .examples =
        "Examples:\n"
        "  teleopt-calc fov --format 1/2 --distance 10 --lens 8\n"
        "  teleopt-calc fov --format 1/2.8 --aspect 16:9 --distance 25 --lens 4 --csv\n"
        "  teleopt-calc fov --format 1/2.8 --resolution 1920x1080 --distance 12 --lens 4\n"
        "  teleopt-calc fov --hfov 102 --vfov 54 --distance 10\n"
        "  teleopt-calc fov --batch cameras.csv --csv > fields.csv",
    .options = fovOptions,
    .takesVarifocalLens = true,
};

struct FovResult {
  FormatEcho format;
  // As typed, for the picture's title.
  std::string_view distanceText;
  // Empty when the camera was given without a lens, which can happen only on the camera path.
  std::string_view lensText;
  float distance;
  float lensMm;
  optics::FieldOfView field;
  optics::AnglesOfView angles;
  // A camera read as every other command reads it (by its angles, with its
  // stream, or with the lens model): the field worked out in double.
  bool viaCamera;
  // On the plain path solve resets only its view, so the hfov, vfov and resolution rows check
  // viaCamera before they read the other members.
  CameraEcho camera;
  // Width and height in double are set only by solveCamera; on the plain path the size is in field
  // and these two must not be read.
  double width;
  double height;
  std::string note;
  std::string modelNote;
  bool byAngle() const { return camera.byAngle(); }
};

constexpr std::array<FieldRow<FovResult>, 7> fovOwnRows{{
    {Role::Echo, "hfov", Unit::Degree,
     [](const FovResult& r, std::size_t) {
       // An angle of 0 stands for one that is not known, so the row stays empty instead of echoing
       // a zero.
       return r.viaCamera && r.camera.horizontalDeg > 0 ? FieldValue::of(r.camera.horizontalDeg)
                                                        : FieldValue::none();
     }},
    {Role::Echo, "vfov", Unit::Degree,
     [](const FovResult& r, std::size_t) {
       return r.viaCamera && r.camera.verticalDeg > 0 ? FieldValue::of(r.camera.verticalDeg)
                                                      : FieldValue::none();
     }},
    {Role::Echo, "resolution", Unit::None,
     [](const FovResult& r, std::size_t) {
       return r.viaCamera && !r.camera.resolutionText.empty() ? FieldValue::of(r.camera.resolutionText)
                                                              : FieldValue::none();
     }},
    {Role::Echo, "distance", Unit::Length,
     [](const FovResult& r, std::size_t) { return FieldValue::of(r.distance); }},
    {Role::Echo, "lens", Unit::Millimetre,
     [](const FovResult& r, std::size_t) {
       // solveCamera stores 0 when no lens was typed, and that must not be shown as a focal
       // length.
       return r.lensMm > 0 ? FieldValue::of(r.lensMm) : FieldValue::none();
     }},
    {Role::Result, "field_width", Unit::Length,
     [](const FovResult& r, std::size_t) {
       // Picks the double where there is one, so the field keeps digits that the float copy in
       // field has lost.
       return r.viaCamera ? FieldValue::of(r.width) : FieldValue::of(r.field.width);
     }},
    {Role::Result, "field_height", Unit::Length,
     [](const FovResult& r, std::size_t) {
       return r.viaCamera ? FieldValue::of(r.height) : FieldValue::of(r.field.height);
     }},
}};

// The two notes come first, and each drops out when its string is empty. Of the next three lines
// exactly one applies: a camera known by its angle gets the line without a focal length, the
// others get the normal or the long-lens line. The area line always applies.
constexpr std::array<TextLine<FovResult>, 6> fovOwnLines{{
    {"           &",
     [](const FovResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.note});
       return !r.note.empty();
     }},
    {"           &",
     [](const FovResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.modelNote});
       return !r.modelNote.empty();
     }},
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
       // Tested before anything is set, so the camera's label is built only for a camera known by
       // its angle.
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
    // The result is cleared of camera view and notes before the paths part. The plain path never
    // writes them, and byAngle and the note lines are asked on both paths.
    r.camera.view = {};
    r.note.clear();
    r.modelNote.clear();
    // Runs before the branch, so the camera options are checked for the plain path too.
    checkCameraOptions(values, true);
    // A format and a lens alone: the interactive program's own figures, 32-bit.
    r.viaCamera = !isGiven(values, Option::Format) || isGiven(values, Option::Hfov) ||
                  isGiven(values, Option::Resolution);
    // "--format 1/2 --distance 10 --lens 8" stays on the plain path; adding --resolution 1920x1080
    // or --hfov, or leaving out the format, sends the case to solveCamera.
    if (r.viaCamera) {
      solveCamera(values, run, r);
      return;
    }
    r.format = readFormatEcho(formats, values);
    r.distance = readPositive(r.distanceText, Option::Distance);
    r.lensText = values[slot(Option::Lens)];
    r.lensMm = readLensMm(r.lensText, Option::Lens);

    // The calculation wants millimetres whatever unit was typed; run.units is passed on again
    // below so that the field comes back in the run's unit.
    const float distanceMm =
        computed(Option::Distance, [&] { return optics::lengthToMillimetres(r.distance, run.units); });
    const optics::FieldOfViewCase view = computed(Option::Distance, [&] {
      return optics::fieldOfViewCase(r.format.choice.sensor, distanceMm, r.lensMm, run.units);
    });
    r.field = view.field;
    r.angles = view.angles;
  }

  // The camera as density, dori and plan read it: the width seen at d is
  // the one they see.
  void solveCamera(const CaseValues& values, const RunOptions&, FovResult& r) {
    r.lensText = isGiven(values, Option::Lens) ? values[slot(Option::Lens)] : std::string_view{};
    // A lens of 0 tells the camera reader that none was given.
    const double lensMm = r.lensText.empty() ? 0 : readExactLensMm(r.lensText, Option::Lens);
    cameras.read(values, lensMm, r.camera);
    r.format = r.camera.format;
    // A camera described by its angles alone has no format text, and then there is no sensor size
    // to replace.
    if (!r.format.text.empty()) {
      // The sizes echoed are those of the area the stream uses.
      r.format.choice.sensor.widthMm = static_cast<float>(r.camera.view.sensorWidthMm);
      r.format.choice.sensor.heightMm = static_cast<float>(r.camera.view.sensorHeightMm);
    }
    r.lensMm = static_cast<float>(lensMm);
    const double distance = readExactPositive(r.distanceText, Option::Distance);
    r.distance = static_cast<float>(distance);
    // The distance goes in as typed, with no conversion to millimetres: the field grows in
    // proportion to it and so comes out in the same unit.
    r.width = r.camera.view.widthAt(distance);
    r.height = r.camera.view.heightAt(distance);
    // Only width and height are worked out here, so the first two members are set to 0. The float
    // copies are what the area line prints.
    r.field = {0, 0, static_cast<float>(r.width), static_cast<float>(r.height)};
    r.angles = {static_cast<float>(r.camera.view.horizontalDeg),
                static_cast<float>(r.camera.view.verticalDeg),
                static_cast<float>(r.camera.view.diagonalDeg())};
    r.camera.writeReadingNote(r.note);
    r.camera.writeLensModelNote(r.modelNote);
  }

  // Builds the title and the figures for a drawing from a solved result alone. A width of 8 and a
  // height of 6 at a distance of 10 read "8.00 x 6.00" and "at 10", with the unit symbol after the
  // 6.00 and after the 10.
  static report::CoveragePicture picture(const FovResult& r, const RunOptions& run) {
    const std::string unit(run.unitSymbol());
    report::CoveragePicture picture;
    // A camera known by its angle has no focal length to name, so its label stands in for the
    // format and lens.
    picture.title = r.byAngle() ? r.camera.label() + ", "
                                : r.format.label() + ", " + shortestNumberText(r.lensMm) + " mm lens, ";
    // Makes the same choice as the field_width and field_height rows, so the picture and the
    // fields agree.
    const double width = r.viaCamera ? r.width : r.field.width;
    const double height = r.viaCamera ? r.height : r.field.height;
    picture.title += report::fixedNumber(width, 2) + " x " + report::fixedNumber(height, 2) + " " + unit +
                     " at " + shortestNumberText(r.distance) + " " + unit;
    picture.horizontalAngleDeg = r.angles.horizontalDeg;
    picture.range = r.distance;
    picture.unitName = unit;
    return picture;
  }

  // Used by the plain path only; solveCamera reads its format through the camera reader.
  FormatReader formats;
  CameraReader cameras;
};

// Both joins put this command's own entries before the angles, and the rows begin with the format.
constexpr auto fovTable =
    commandTable(fovInfo, joinedRows(formatRows<FovResult>, fovOwnRows, angleRows<FovResult>),
                 joinedRows(fovOwnLines, angleLines<FovResult>));

}  // namespace

std::unique_ptr<Command> makeFovCommand() { return std::make_unique<TabledCommand<Fov, fovTable>>(); }

}  // namespace cli
