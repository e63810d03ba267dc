/*
 * Finds the focal length a camera needs to reach a pixel density at a distance, and checks it
 * against standard lenses and a lens the user names. solve reads the camera without a lens, turns
 * a detail level or a plain number into the density asked for, and derives the needed length and
 * widest angle from it. It then looks for the shortest lens of the series that reaches the
 * density, and for a setting of the user's lens that does. The rows report the results unrounded,
 * while the text lines round towards the cautious side.
 */
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cases/detail_text.hpp"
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
#include "optics/camera.hpp"
#include "optics/detail_levels.hpp"
#include "optics/focal_length.hpp"
#include "optics/image_format.hpp"
#include "optics/lens_for_density.hpp"
#include "optics/safe_figures.hpp"
#include "optics/sensor_format.hpp"

namespace cli {

namespace {

// There are two choice groups: format or pixel pitch describes the sensor, and level or density
// sets the target. Here --lens is a lens to check and not part of the camera, which is why it is
// optional.
constexpr std::array<OptionUse, 9> lensForOptions{{
    {Option::Format, Need::ChoiceB, help::sensorFormat},
    {Option::Aspect, Need::Optional, help::aspect},
    {Option::PixelPitch, Need::ChoiceB, help::pixelPitch},
    {Option::Resolution, Need::Required, help::resolution},
    {Option::Distance, Need::Required, help::distance},
    {Option::Level, Need::ChoiceA,
     "The detail level to reach, a name of the --standard set; or give --ppm. Example: --level identify "
     "--standard 2014"},
    {Option::Ppm, Need::ChoiceA,
     "The pixel density to reach, in pixels per metre; or give --level. Example: --ppm 250"},
    {Option::Lenses, Need::Optional, help::lenses},
    {Option::Lens,
     Need::Optional,
     "A lens to check, in mm: a fixed one, or a varifocal MIN-MAX (its shortest and longest focal length): "
     "does it reach the focal length needed, and at what setting. Example: --lens 2.8-12",
     {},
     false,
     Option::Varifocal},
}};

constexpr CommandInfo lensForInfo{
    .name = "lens-for",
    .summary = "The lens a detail level at a distance needs",
    .description =
        "The focal length a camera needs for a detail level or pixel density at a distance (rounded "
        "up), the widest horizontal angle of view that still reaches it, the shortest standard lens "
        "that reaches it, and whether a lens of yours (--lens, fixed or varifocal) does",
    .examples =
        "Examples:\n"
        "  teleopt-calc lens-for --format 1/2.8 --resolution 1920x1080 --distance 18 --level identify "
        "--standard 2014 --lens 2.8-12\n"
        "  teleopt-calc lens-for --format 1/2 --resolution 1280x960 --distance 30 --ppm 250",
    .options = lensForOptions,
    .usesStandard = true,
};

// Derives from CameraEcho so that the camera reader can fill it directly and the shared camera and
// sensor rows can be instantiated for it.
struct LensForResult : CameraEcho {
  double distance;
  const optics::DetailLevel* level;  // nullptr for a density given as a number
  double ppm;
  double neededMm;
  double widestDeg;
  // Tells apart the two reasons for a null lensMm: no series to choose from, or a series in which
  // no lens is long enough.
  bool withSeries;
  // Points into the series and owns nothing, so the series' storage must outlast the result.
  const float* lensMm;  // the standard lens, if a series is known and one reaches it
  // Set to 0 when there is no standard lens; test lensMm before reading it, as the lens_ppm row
  // does.
  double lensPpm;
  bool withVarifocal;
  // Holds a fixed lens as well, with both ends equal. Meaningful only when withVarifocal is set.
  LensRange varifocal;
  bool varifocalReaches;
  double settingMm;
  double longestPpm;
  std::string note;

  // Comparing floats for equality works because solve gives both ends the same value when a single
  // focal length is typed. It does not say whether a lens was given, so the lines test
  // withVarifocal too.
  bool fixedLens() const { return varifocal.shortestMm == varifocal.longestMm; }
};

using LensForRow = FieldRow<LensForResult>;

// Kept apart from the result rows because the shared sensor rows go between the two groups in the
// table.
constexpr std::array<LensForRow, 3> lensForEchoRows{{
    {Role::Echo, "distance", Unit::Length,
     [](const LensForResult& r, std::size_t) { return FieldValue::of(r.distance); }},
    {Role::Echo, "level", Unit::None,
     [](const LensForResult& r, std::size_t) {
       return r.level != nullptr ? FieldValue::of(r.level->name) : FieldValue::none();
     }},
    {Role::Echo, "ppm_needed", Unit::None,
     [](const LensForResult& r, std::size_t) { return FieldValue::of(r.ppm); }},
}};

constexpr std::array<LensForRow, 7> lensForOwnRows{{
    {Role::Result, "focal_length", Unit::Millimetre,
     [](const LensForResult& r, std::size_t) { return FieldValue::of(r.neededMm); }},
    {Role::Result, "widest_angle_h", Unit::Degree,
     [](const LensForResult& r, std::size_t) { return FieldValue::of(r.widestDeg); }},
    {Role::Result, "lens", Unit::Millimetre,
     [](const LensForResult& r, std::size_t) { return FieldValue::of(r.lensMm); }},
    {Role::Result, "lens_ppm", Unit::None,
     [](const LensForResult& r, std::size_t) {
       return r.lensMm != nullptr ? FieldValue::of(r.lensPpm) : FieldValue::none();
     }},
    {Role::Result, "varifocal_reaches", Unit::None,
     [](const LensForResult& r, std::size_t) {
       return r.withVarifocal ? FieldValue::flagOf(r.varifocalReaches) : FieldValue::none();
     }},
    {Role::Result, "varifocal_setting", Unit::Millimetre,
     [](const LensForResult& r, std::size_t) {
       // The setting is 0 when the lens does not reach the density, so both flags are needed to
       // keep that 0 out of the output.
       return r.withVarifocal && r.varifocalReaches ? FieldValue::of(r.settingMm) : FieldValue::none();
     }},
    {Role::Result, "varifocal_longest_ppm", Unit::None,
     [](const LensForResult& r, std::size_t) {
       return r.withVarifocal ? FieldValue::of(r.longestPpm) : FieldValue::none();
     }},
}};

// A needed focal length is rounded up, so a lens of the printed length still reaches the target:
// 7.121 shows as 7.13, where 7.12 would fall just short.
float up2(double x) { return static_cast<float>(optics::roundedUp(x, 2)); }
// A density is rounded down so the text does not promise more than the lens gives: 249.96 shows as
// 249.9 and not as 250.0, which would look like a target of 250 met.
float down1(double x) { return static_cast<float>(optics::roundedDown(x, 1)); }

// Of the four lines about the user's lens at most one applies: they split on whether it reaches
// the density and whether it is fixed, and all need withVarifocal. The two standard-lens lines
// both stay out when no series is known.
constexpr std::array<TextLine<LensForResult>, 10> lensForLines{{
    {"           &",
     [](const LensForResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.note});
       return !r.note.empty();
     }},
    {"           For & at #####.## & the lens needs a focal length of ####.## mm",
     [](const LensForResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       // The target text is built on the spot, either from the level or from the number, so keep
       // has to hold it until the line is written.
       const std::string_view target = line.keep(
           r.level != nullptr ? levelText(*r.level, run.units)
                              : shortestNumberText(static_cast<float>(r.ppm)) + " pixels per metre");
       line.set({target, static_cast<float>(r.distance), run.unitWord(), up2(r.neededMm)});
       return true;
     }},
    {"           The widest horizontal angle of view that still reaches it is ###.## deg",
     [](const LensForResult& r, const RunOptions&, LineValues& line, std::size_t) {
       // Rounded down, since a wider angle spreads the same pixels over more width and would miss
       // the density.
       line.set({static_cast<float>(optics::roundedDown(r.widestDeg, 2))});
       return true;
     }},
    {"           Any lens of 1 mm or more reaches it",
     [](const LensForResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({});
       // The 1 mm in the text is written out by hand and has to match shortestFocalLengthMm.
       return r.neededMm < optics::shortestFocalLengthMm;
     }},
    {"           The shortest standard lens that reaches it is ####.# mm, giving #######.# pixels per metre",
     [](const LensForResult& r, const RunOptions&, LineValues& line, std::size_t) {
       if (r.lensMm == nullptr) return false;
       line.set({*r.lensMm, down1(r.lensPpm)});
       return true;
     }},
    {"           No standard lens in the series is long enough",
     [](const LensForResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({});
       return r.withSeries && r.lensMm == nullptr;
     }},
    {"           The varifocal lens reaches it set at ####.# mm",
     [](const LensForResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({static_cast<float>(r.settingMm)});
       return r.withVarifocal && r.varifocalReaches && !r.fixedLens();
     }},
    {"           The varifocal lens does not reach it: at ####.# mm it gives #######.# pixels per metre",
     [](const LensForResult& r, const RunOptions&, LineValues& line, std::size_t) {
       // The longest end is quoted because it gives the highest density the lens can offer; if
       // that is not enough, no other setting is.
       line.set({r.varifocal.longestMm, down1(r.longestPpm)});
       return r.withVarifocal && !r.varifocalReaches && !r.fixedLens();
     }},
    {"           The ####.# mm lens reaches it, giving #######.# pixels per metre",
     [](const LensForResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.varifocal.longestMm, down1(r.longestPpm)});
       return r.withVarifocal && r.varifocalReaches && r.fixedLens();
     }},
    {"           The ####.# mm lens does not reach it: it gives #######.# pixels per metre",
     [](const LensForResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.varifocal.longestMm, down1(r.longestPpm)});
       return r.withVarifocal && !r.varifocalReaches && r.fixedLens();
     }},
}};

struct LensFor {
  void solve(const CaseValues& values, const RunOptions& run, LensForResult& r) {
    checkCameraOptions(values, false);
    // The lens is passed as 0 because it is what this command looks for; --lens is read separately
    // below and never becomes part of the camera.
    cameras.read(values, 0, r);
    r.writeReadingNote(r.note);
    r.distance = readExactPositive(values[slot(Option::Distance)], Option::Distance);
    // Dereferences run.standard, so a standard set must be chosen whenever a level is given. The
    // pointer is to the level readLevel returns, not to a copy.
    const optics::DetailLevel* level =
        isGiven(values, Option::Level) ? &readLevel(values[slot(Option::Level)], *run.standard) : nullptr;
    // A level brings its own density, and --ppm is read only when there is no level.
    const optics::DetailAsked asked = optics::detailAsked(
        level,
        level != nullptr ? level->pixelsPerMetre : readExactPositive(values[slot(Option::Ppm)], Option::Ppm),
        std::nullopt, 0);
    r.level = asked.level;
    r.ppm = asked.required();
    std::span<const float> series;
    // A missing series is no failure here, as the needed focal length does not depend on it. The
    // classic series is used only if a format was typed, so a sensor given by its pixel pitch gets
    // none unless --lenses is present.
    if (isGiven(values, Option::Lenses)) {
      series = readLensSeries(values[slot(Option::Lenses)], Option::Lenses, lenses);
    } else if (r.format.choice.sensor.classic != nullptr && !r.format.text.empty()) {
      series = r.format.choice.sensor.classic->standardLensesMm;
    }
    r.withVarifocal = isGiven(values, Option::Lens);
    r.varifocal = {};
    if (r.withVarifocal) {
      // A fixed lens is a range of one focal length.
      const std::string_view lens = trimmed(values[slot(Option::Lens)]);
      // The search starts at the second character, so a leading minus is not taken for the dash of
      // a range: 2.8-12 is read as a range, while -4 goes to the single-lens reader as one number.
      if (lens.find('-', 1) != std::string_view::npos) {
        r.varifocal = readVarifocal(lens, Option::Lens);
      } else {
        r.varifocal.shortestMm = r.varifocal.longestMm = readLensMm(lens, Option::Lens);
      }
    }

    r.neededMm = optics::focalLengthNeededMm(r.view, r.ppm, r.distance, run.units);
    r.widestDeg = optics::widestAngleDeg(r.view.horizontalPixels, r.ppm, r.distance, run.units);
    // Works on a copy of the view with the lens put in, leaving r.view without one for the calls
    // that follow. It reads r.distance through the captured reference, so the distance must be set
    // first.
    const auto densityWith = [&](double lensMm) {
      optics::CameraView with = r.view;
      with.lensMm = lensMm;
      return optics::densityAt(with, r.distance, run.units);
    };
    r.withSeries = !series.empty();
    r.lensMm = optics::shortestLensReaching(series, r.view, r.ppm, r.distance, run.units);
    // The pointer is tested first, as there is no lens to measure when none in the series reaches
    // the density.
    r.lensPpm = r.lensMm != nullptr ? densityWith(exactly(*r.lensMm)) : 0;
    r.varifocalReaches = false;
    r.settingMm = 0;
    r.longestPpm = 0;
    if (r.withVarifocal) {
      // Worked out whether or not the lens reaches the target, since the lines for a lens that
      // falls short quote it.
      r.longestPpm = densityWith(exactly(r.varifocal.longestMm));
      // Compares the range with the length needed: a 2.8-12 lens reaches a need of 8 mm but not
      // one of 15 mm.
      const optics::VarifocalSetting setting = optics::varifocalSetting(
          exactly(r.varifocal.shortestMm), exactly(r.varifocal.longestMm), r.neededMm);
      r.varifocalReaches = setting.reaches;
      if (r.varifocalReaches) r.settingMm = setting.settingMm;
    }
  }

  CameraReader cameras;
  // A member and not a local, because r.lensMm may point into the series after solve returns.
  LensSeriesBuffer lenses{};
};

// Rows run from what was asked to what was found: camera, echoed targets, sensor, results. The
// text lines are this command's own and need no join.
constexpr auto lensForTable = commandTable(
    lensForInfo,
    joinedRows(cameraRows<LensForResult>, lensForEchoRows, sensorRows<LensForResult>, lensForOwnRows),
    lensForLines);

}  // namespace

std::unique_ptr<Command> makeLensForCommand() {
  return std::make_unique<TabledCommand<LensFor, lensForTable>>();
}

}  // namespace cli
