#include <array>

#include "cli/case/format_reading.hpp"
#include "cli/case/shortest_number.hpp"
#include "cli/case/value_reading.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/commands.hpp"
#include "cli/commands/common_fields.hpp"
#include "cli/commands/detail_text.hpp"
#include "cli/commands/option_help.hpp"
#include "optics/detail_levels.hpp"
#include "optics/focal_length.hpp"
#include "optics/lens_for_density.hpp"
#include "optics/pixel_density.hpp"

namespace cli {

namespace {

constexpr std::array<OptionUse, 8> lensForOptions{{
    {Option::Format, Need::Required, help::format},
    {Option::Aspect, Need::Optional, help::aspect},
    {Option::Resolution, Need::Required, help::resolution},
    {Option::Distance, Need::Required, help::distance},
    {Option::Level, Need::ChoiceA,
     "The detail level to reach, a name of the --standard set; or give --ppm. Example: --level identify "
     "--standard 2014"},
    {Option::Ppm, Need::ChoiceA,
     "The pixel density to reach, in pixels per metre; or give --level. Example: --ppm 250"},
    {Option::Lenses, Need::Optional, help::lenses},
    {Option::Varifocal, Need::Optional,
     "A varifocal lens, its shortest and longest focal length in mm: does it reach the focal length, and "
     "at what setting. Example: --varifocal 2.8-12"},
}};

constexpr CommandInfo lensForInfo{
    .name = "lens-for",
    .summary = "The lens a detail level at a distance needs",
    .description =
        "The focal length a camera needs for a detail level or pixel density at a distance, the "
        "shortest standard lens that reaches it, and whether a varifocal lens does",
    .examples =
        "Examples:\n"
        "  teleopt-calc lens-for --format 1/2.8 --resolution 1920x1080 --distance 18 --level identify "
        "--standard 2014 --varifocal 2.8-12\n"
        "  teleopt-calc lens-for --format 1/2 --resolution 1280x960 --distance 30 --ppm 250",
    .options = lensForOptions,
    .usesStandard = true,
};

struct LensForResult : CameraEcho {
  float distance;
  const optics::DetailLevel* level;  // nullptr for a density given as a number
  float ppm;
  float neededMm;
  const float* lensMm;  // the standard lens, if a series is known and one reaches it
  float lensPpm;
  bool withVarifocal;
  LensRange varifocal;
  optics::VarifocalReach reach;
};

using LensForRow = FieldRow<LensForResult>;

constexpr std::array<LensForRow, 9> lensForOwnRows{{
    {Role::Echo, "distance", Unit::Length,
     [](const LensForResult& r, std::size_t) { return FieldValue::of(r.distance); }},
    {Role::Echo, "level", Unit::None,
     [](const LensForResult& r, std::size_t) {
       return r.level != nullptr ? FieldValue::of(r.level->name) : FieldValue::none();
     }},
    {Role::Echo, "ppm_needed", Unit::None,
     [](const LensForResult& r, std::size_t) { return FieldValue::of(r.ppm); }},
    {Role::Result, "focal_length", Unit::Millimetre,
     [](const LensForResult& r, std::size_t) { return FieldValue::of(r.neededMm); }},
    {Role::Result, "lens", Unit::Millimetre,
     [](const LensForResult& r, std::size_t) { return FieldValue::of(r.lensMm); }},
    {Role::Result, "lens_ppm", Unit::None,
     [](const LensForResult& r, std::size_t) {
       return r.lensMm != nullptr ? FieldValue::of(r.lensPpm) : FieldValue::none();
     }},
    {Role::Result, "varifocal_reaches", Unit::None,
     [](const LensForResult& r, std::size_t) {
       return r.withVarifocal ? FieldValue::flagOf(r.reach.reaches) : FieldValue::none();
     }},
    {Role::Result, "varifocal_setting", Unit::Millimetre,
     [](const LensForResult& r, std::size_t) {
       return r.withVarifocal && r.reach.reaches ? FieldValue::of(r.reach.settingMm) : FieldValue::none();
     }},
    {Role::Result, "varifocal_longest_ppm", Unit::None,
     [](const LensForResult& r, std::size_t) {
       return r.withVarifocal ? FieldValue::of(r.reach.longestPixelsPerMetre) : FieldValue::none();
     }},
}};

constexpr std::array<TextLine<LensForResult>, 4> lensForLines{{
    {"           For & at #####.## & the lens needs a focal length of ####.## mm",
     [](const LensForResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       const std::string_view target = line.keep(
           r.level != nullptr ? levelText(*r.level) : shortestNumberText(r.ppm) + " pixels per metre");
       line.set({target, r.distance, run.unitWord(), r.neededMm});
       return true;
     }},
    {"           The shortest standard lens that reaches it is ###.# mm, giving #######.# pixels per metre",
     [](const LensForResult& r, const RunOptions&, LineValues& line, std::size_t) {
       if (r.lensMm == nullptr) return false;
       line.set({*r.lensMm, r.lensPpm});
       return true;
     }},
    {"           The varifocal lens reaches it at ###.## mm",
     [](const LensForResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.reach.settingMm});
       return r.withVarifocal && r.reach.reaches;
     }},
    {"           The varifocal lens does not reach it: at ###.# mm it gives #######.# pixels per metre",
     [](const LensForResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.varifocal.longestMm, r.reach.longestPixelsPerMetre});
       return r.withVarifocal && !r.reach.reaches;
     }},
}};

struct LensFor {
  void solve(const CaseValues& values, const RunOptions& run, LensForResult& r) {
    cameras.read(values, r);
    const FormatChoice& format = r.format.choice;
    r.distance = readPositive(values[slot(Option::Distance)], Option::Distance);
    r.level = nullptr;
    if (isGiven(values, Option::Level)) {
      r.level = &readLevel(values[slot(Option::Level)], *run.standard);
      r.ppm = r.level->pixelsPerMetre;
    } else {
      r.ppm = readPositive(values[slot(Option::Ppm)], Option::Ppm);
    }
    std::span<const float> series;
    if (isGiven(values, Option::Lenses)) {
      series = readLensSeries(values[slot(Option::Lenses)], Option::Lenses, lenses);
    } else if (format.sensor.classic != nullptr) {
      series = format.sensor.classic->standardLensesMm;
    }
    r.withVarifocal = isGiven(values, Option::Varifocal);
    r.varifocal =
        r.withVarifocal ? readVarifocal(values[slot(Option::Varifocal)], Option::Varifocal) : LensRange{};

    const float sensorWidthMm = format.sensor.widthMm;
    const float pixels = r.resolution.horizontalPixels;
    const float distanceMm =
        computed(Option::Distance, [&] { return optics::lengthToMillimetres(r.distance, run.units); });
    r.neededMm = computed(Option::Distance, [&] {
      return optics::focalLengthForDensityMm(pixels, sensorWidthMm, distanceMm, r.ppm);
    });
    if (r.neededMm < optics::shortestFocalLengthMm)
      throw CaseFailure(optionName(Option::Distance),
                        "the focal length needed is below 1 mm: any lens gives this detail here");
    r.lensMm = nullptr;
    r.lensPpm = 0;
    if (!series.empty()) {
      r.lensMm = optics::shortestLensReaching(series, pixels, sensorWidthMm, distanceMm, r.ppm);
      if (r.lensMm == nullptr)
        throw CaseFailure(optionName(Option::Distance),
                          "no standard lens is long enough for this detail here");
      r.lensPpm = computed(Option::Distance, [&] {
        return optics::pixelsPerMetreAt(pixels, sensorWidthMm, *r.lensMm, distanceMm);
      });
    }
    r.reach = {};
    if (r.withVarifocal) {
      r.reach = computed(Option::Varifocal, [&] {
        return optics::varifocalReach(r.varifocal.shortestMm, r.varifocal.longestMm, r.neededMm, pixels,
                                      sensorWidthMm, distanceMm);
      });
    }
  }

  CameraReader cameras;
  LensSeriesBuffer lenses{};
};

constexpr auto lensForTable =
    commandTable(lensForInfo, joinedRows(cameraRows<LensForResult>, lensForOwnRows), lensForLines);

}  // namespace

std::unique_ptr<Command> makeLensForCommand() {
  return std::make_unique<TabledCommand<LensFor, lensForTable>>();
}

}  // namespace cli
