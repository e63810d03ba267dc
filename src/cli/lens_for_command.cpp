/*
 * Finds the lens a camera needs to reach a pixel density at a distance. compute() reads the
 * options of one case, takes the density from a detail level or from --ppm, gets the focal length
 * needed, then looks in a series for the shortest lens that reaches it and tests a varifocal lens
 * if one is given. It writes the results as fields and, when asked, as lines of text. describe()
 * names those fields, so the two must keep one order.
 */
#include <array>

#include "cli/command.hpp"
#include "cli/commands.hpp"
#include "cli/common_fields.hpp"
#include "cli/detail_text.hpp"
#include "cli/format_reading.hpp"
#include "cli/option_help.hpp"
#include "cli/shortest_number.hpp"
#include "cli/value_reading.hpp"
#include "optics/detail_levels.hpp"
#include "optics/focal_length.hpp"
#include "optics/lens_for_density.hpp"
#include "optics/pixel_density.hpp"

namespace cli {

namespace {

// Level and Ppm share Need::ChoiceA as two ways to give one target; compute() looks at Level first
// and reads Ppm when Level is absent.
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

// appendLine() fills the marks in order, & with a text and a run of # with a number. Here they are
// the target, the distance, the unit word and the focal length, so a change to the marks needs the
// same change to the list in compute().
constexpr std::string_view neededLine =
    "           For & at #####.## & the lens needs a focal length of ####.## mm";
constexpr std::string_view standardLine =
    "           The shortest standard lens that reaches it is ###.# mm, giving #######.# pixels per metre";
constexpr std::string_view varifocalReachesLine = "           The varifocal lens reaches it at ###.## mm";
constexpr std::string_view varifocalShortLine =
    "           The varifocal lens does not reach it: at ###.# mm it gives #######.# pixels per metre";

class LensForCommand : public Command {
 public:
  std::string_view name() const override { return "lens-for"; }
  std::string_view summary() const override { return "The lens a detail level at a distance needs"; }
  std::string_view description() const override {
    return "The focal length a camera needs for a detail level or pixel density at a distance, the shortest "
           "standard lens that reaches it, and whether a varifocal lens does";
  }
  std::string_view examples() const override {
    return "Examples:\n"
           "  teleopt-calc lens-for --format 1/2.8 --resolution 1920x1080 --distance 18 --level identify "
           "--standard 2014 --varifocal 2.8-12\n"
           "  teleopt-calc lens-for --format 1/2 --resolution 1280x960 --distance 30 --ppm 250";
  }
  std::span<const OptionUse> options() const override { return lensForOptions; }
  bool usesStandard() const override { return true; }

  // The names follow the order in which compute() writes its fields. They do not depend on the
  // case, so compute() writes a null where a value is missing instead of leaving the field out.
  void describe(const RunOptions& run, FieldNames& names) const override {
    describeFormat(names);
    names.echo("resolution");
    names.echo(run.lengthField("distance"));
    names.echo("level");
    names.echo("ppm_needed");
    names.result("focal_length_mm");
    names.result("lens_mm");
    names.result("lens_ppm");
    names.result("varifocal_reaches");
    names.result("varifocal_setting_mm");
    names.result("varifocal_longest_ppm");
  }

  void compute(const CaseValues& values, const RunOptions& run, Fields& fields, std::string* text) override {
    const FormatChoice& format =
        formats_.read(values[slot(Option::Format)], values[slot(Option::Aspect)], Option::Format);
    const Resolution resolution = resolutions_.read(values[slot(Option::Resolution)], Option::Resolution);
    const float distance = readPositive(values[slot(Option::Distance)], Option::Distance);
    const optics::DetailLevel* level = nullptr;
    float ppm = 0;
    if (isGiven(values, Option::Level)) {
      level = &readLevel(values[slot(Option::Level)], *run.standard);
      ppm = level->pixelsPerMetre;
    } else {
      ppm = readPositive(values[slot(Option::Ppm)], Option::Ppm);
    }
    // --lenses comes before the format's own standard lenses. With neither, the series stays
    // empty, and the lens fields are null rather than the case failing.
    std::span<const float> series;
    if (isGiven(values, Option::Lenses)) {
      series = readLensSeries(values[slot(Option::Lenses)], Option::Lenses, lenses_);
    } else if (format.sensor.classic != nullptr) {
      series = format.sensor.classic->standardLensesMm;
    }
    const bool withVarifocal = isGiven(values, Option::Varifocal);
    const LensRange varifocal =
        withVarifocal ? readVarifocal(values[slot(Option::Varifocal)], Option::Varifocal) : LensRange{};

    const float sensorWidthMm = format.sensor.widthMm;
    const float pixels = resolution.horizontalPixels;
    const float distanceMm =
        computed(Option::Distance, [&] { return optics::lengthToMillimetres(distance, run.units); });
    const float neededMm = computed(Option::Distance, [&] {
      return optics::focalLengthForDensityMm(pixels, sensorWidthMm, distanceMm, ppm);
    });
    // Tested before a lens is looked for, so this failure is given even when the series is empty.
    if (neededMm < optics::shortestFocalLengthMm)
      throw CaseFailure(optionName(Option::Distance),
                        "the focal length needed is below 1 mm: any lens gives this detail here");
    const float* lensMm = nullptr;
    float lensPpm = 0;
    if (!series.empty()) {
      lensMm = optics::shortestLensReaching(series, pixels, sensorWidthMm, distanceMm, ppm);
      // A series with no lens long enough fails the case even if a varifocal lens was given, as
      // that one is tested only further down.
      if (lensMm == nullptr)
        throw CaseFailure(optionName(Option::Distance),
                          "no standard lens is long enough for this detail here");
      lensPpm = computed(Option::Distance, [&] {
        return optics::pixelsPerMetreAt(pixels, sensorWidthMm, *lensMm, distanceMm);
      });
    }
    optics::VarifocalReach reach{};
    if (withVarifocal) {
      reach = computed(Option::Varifocal, [&] {
        return optics::varifocalReach(varifocal.shortestMm, varifocal.longestMm, neededMm, pixels,
                                      sensorWidthMm, distanceMm);
      });
    }

    // Reading and calculation are finished here, so a case that fails in them adds no fields.
    addFormat(fields, values[slot(Option::Format)], format);
    fields.text(trimmed(values[slot(Option::Resolution)]));
    fields.number(distance);
    level != nullptr ? fields.text(level->name) : fields.null();
    fields.number(ppm);
    fields.number(neededMm);
    fields.optionalNumber(lensMm);
    lensMm != nullptr ? fields.number(lensPpm) : fields.null();
    withVarifocal ? fields.flag(reach.reaches) : fields.null();
    // The setting is written only when the lens reaches the target; the density at its longest end
    // is written either way, as it shows how far a lens that is too short falls behind.
    withVarifocal&& reach.reaches ? fields.number(reach.settingMm) : fields.null();
    withVarifocal ? fields.number(reach.longestPixelsPerMetre) : fields.null();

    if (text == nullptr) return;
    // The target reads as the level's own text after --level, or after --ppm 250 as the number
    // with its unit, "250 pixels per metre".
    std::string target = level != nullptr ? levelText(*level) : shortestNumberText(ppm) + " pixels per metre";
    appendLine(*text, neededLine, {std::string_view(target), distance, run.unitWord(), neededMm});
    if (lensMm != nullptr) appendLine(*text, standardLine, {*lensMm, lensPpm});
    if (withVarifocal && reach.reaches) appendLine(*text, varifocalReachesLine, {reach.settingMm});
    if (withVarifocal && !reach.reaches)
      appendLine(*text, varifocalShortLine, {varifocal.longestMm, reach.longestPixelsPerMetre});
  }

 private:
  FormatReader formats_;
  ResolutionReader resolutions_;
  // The series and lensMm are read until the end of compute(), so the storage handed to
  // readLensSeries() has to outlast that call.
  LensSeriesBuffer lenses_{};
};

}  // namespace

std::unique_ptr<Command> makeLensForCommand() { return std::make_unique<LensForCommand>(); }

}  // namespace cli
