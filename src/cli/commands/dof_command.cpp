/*
 * Computes the hyperfocal distance and the near and far limits of focus for a lens focused at a
 * distance. Dof::solve reads and range-checks the input, settles the circle of confusion, converts
 * the distance to millimetres and stores the outcome in DofResult::depth. The rows and text lines
 * only read that result. A far limit at infinity is a case of its own: both outputs ask
 * reachesInfinity() before they present a far distance.
 */
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cases/case_failure.hpp"
#include "cases/format_reading.hpp"
#include "cases/option.hpp"
#include "cases/run_options.hpp"
#include "cases/value_reading.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/fields.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/command_table.hpp"
#include "cli/commands/commands.hpp"
#include "cli/commands/common_fields.hpp"
#include "cli/commands/option_help.hpp"
#include "format/result_lines.hpp"
#include "optics/calculator_cases.hpp"
#include "optics/depth_of_field.hpp"
#include "optics/failure.hpp"
#include "optics/image_format.hpp"
#include "optics/sensor_format.hpp"
#include "optics/units.hpp"

namespace cli {

namespace {

// --coc is optional only for the classic formats, which bring their own value; solve fails any
// other format that comes without it.
constexpr std::array<OptionUse, 6> dofOptions{{
    {Option::Format, Need::Required, help::format},
    {Option::Aspect, Need::Optional, help::aspect},
    {Option::Distance, Need::Required,
     "Distance the lens is focused at, in metres (feet with --units feet), above 0. Example: --distance 10"},
    {Option::Lens, Need::Required, help::lens},
    {Option::FStop, Need::Required, "F-stop of the lens, 0.5 to 128. Example: --fstop 1.4"},
    {Option::Coc, Need::Optional,
     "Circle of confusion in mm; the classic formats have their own (1/3 inch 0.011, 1/2 inch 0.015, "
     "2/3 inch 0.02, 1 inch 0.03), any other format needs this. Example: --coc 0.005"},
}};

constexpr CommandInfo dofInfo{
    .name = "dof",
    .summary = "The depth of field of a focused lens",
    .description =
        "The depth of field of a lens focused at a distance: the hyperfocal distance and the near "
        "and far limits of focus",
    .examples =
        "Examples:\n"
        "  teleopt-calc dof --format 1/2 --distance 10 --lens 50 --fstop 1.8\n"
        "  teleopt-calc dof --format 1/2.8 --distance 5 --lens 4 --fstop 1.6 --coc 0.004 --json",
    .options = dofOptions,
};

// Mixes two units: distance and the lengths inside depth are in the run's unit, while lensMm and
// cocMm are always millimetres.
struct DofResult {
  FormatEcho format;
  float distance;
  float lensMm;
  float fStop;
  float cocMm;
  optics::DepthOfFieldCase depth;
};

using DofRow = FieldRow<DofResult>;

constexpr std::array<DofRow, 8> dofOwnRows{{
    {Role::Echo, "distance", Unit::Length,
     [](const DofResult& r, std::size_t) { return FieldValue::of(r.distance); }},
    {Role::Echo, "lens", Unit::Millimetre,
     [](const DofResult& r, std::size_t) { return FieldValue::of(r.lensMm); }},
    {Role::Echo, "fstop", Unit::None,
     [](const DofResult& r, std::size_t) { return FieldValue::of(r.fStop); }},
    {Role::Echo, "coc", Unit::Millimetre,
     [](const DofResult& r, std::size_t) { return FieldValue::of(r.cocMm); }},
    {Role::Result, "hyperfocal", Unit::Length,
     [](const DofResult& r, std::size_t) { return FieldValue::of(r.depth.hyperfocal); }},
    {Role::Result, "near", Unit::Length,
     [](const DofResult& r, std::size_t) { return FieldValue::of(r.depth.depth.nearLimit); }},
    {Role::Result, "far", Unit::Length,
     [](const DofResult& r, std::size_t) {
       // Infinity has no number to give, so the field is left without a value and far_infinite in
       // the next row tells why.
       return r.depth.depth.reachesInfinity() ? FieldValue::none() : FieldValue::of(r.depth.depth.farLimit);
     }},
    {Role::Result, "far_infinite", Unit::None,
     [](const DofResult& r, std::size_t) { return FieldValue::flagOf(r.depth.depth.reachesInfinity()); }},
}};

// The far limit line and the infinity line return opposite answers to the same question, so
// exactly one of them applies. The other three always do.
constexpr std::array<TextLine<DofResult>, 5> dofLines{{
    {format::focusLine,
     [](const DofResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({r.lensMm, r.distance, run.unitWord()});
       return true;
     }},
    {format::nearLimitLine,
     [](const DofResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({r.fStop, r.depth.depth.nearLimit, run.unitWord()});
       return true;
     }},
    {format::farLimitLine,
     [](const DofResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({r.depth.depth.farLimit, run.unitWord()});
       // farLimit has already been put in the line above, but with focus reaching infinity the
       // line is dropped and the number is not shown.
       return !r.depth.depth.reachesInfinity();
     }},
    {format::infinityLine, [](const DofResult& r, const RunOptions&, LineValues&,
                              std::size_t) { return r.depth.depth.reachesInfinity(); }},
    {"      The hyperfocal distance is #####.## &",
     [](const DofResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({r.depth.hyperfocal, run.unitWord()});
       return true;
     }},
}};

struct Dof {
  void solve(const CaseValues& values, const RunOptions& run, DofResult& r) {
    r.format = readFormatEcho(formats, values);
    // A reference into the result, so r.format must not be assigned again while it is in use.
    const FormatChoice& format = r.format.choice;
    r.distance = readPositive(values[slot(Option::Distance)], Option::Distance);
    r.lensMm = readLensMm(values[slot(Option::Lens)], Option::Lens);
    // Every real lens and sensor lies within these.
    constexpr float fastestFStop = 0.5f;
    constexpr float slowestFStop = 128;
    constexpr float smallestCocMm = 0.0005f;
    // A float like the value it is compared with: 0.1 as a float lies slightly above 0.1 as a
    // double, so a double limit would refuse a typed 0.1.
    constexpr float largestCocMm = 0.1f;
    r.fStop = readPositive(values[slot(Option::FStop)], Option::FStop);
    // Both ends are allowed: 0.5 and 128 pass, 0.4 and 129 fail. readPositive has no knowledge of
    // this range, so the check has to stand here.
    if (r.fStop < fastestFStop || r.fStop > slowestFStop)
      throw CaseFailure(optionName(Option::FStop),
                        "an F-stop is 0.5 to 128: " + shownValue(trimmed(values[slot(Option::FStop)])));
    // A value given by the user wins over the format's own. With --format 1/2 and no --coc the
    // classic 0.015 mm is used; with --coc 0.01 it is 0.01.
    if (isGiven(values, Option::Coc)) {
      r.cocMm = readPositive(values[slot(Option::Coc)], Option::Coc);
      if (r.cocMm < smallestCocMm || r.cocMm > largestCocMm)
        throw CaseFailure(optionName(Option::Coc), "a circle of confusion is 0.0005 to 0.1 mm: " +
                                                       shownValue(trimmed(values[slot(Option::Coc)])));
    } else if (format.sensor.classic != nullptr) {
      // This value belongs to the format's table and is not held against the limits above, which
      // guard typed input.
      r.cocMm = format.sensor.classic->circleOfConfusionMm;
    } else {
      throw CaseFailure(optionName(Option::Coc),
                        "missing value: the circle of confusion of this format is not known, give it");
    }

    // Lens and circle of confusion are in millimetres, so the distance must be too: 10 feet become
    // 3048 mm. Without this step feet and metres would enter the calculation as if they were
    // millimetres.
    const float distanceMm =
        computed(Option::Distance, [&] { return optics::lengthToMillimetres(r.distance, run.units); });
    // The units are passed as well because the results go back to the run's unit, in which the
    // lines print them.
    r.depth = computed(Option::Distance, [&] {
      return optics::depthOfFieldCase(r.lensMm, r.fStop, r.cocMm, distanceMm, run.units);
    });
  }

  FormatReader formats;
};

// The format's rows come first, then this command's own. The table is constexpr because it serves
// as a template argument.
constexpr auto dofTable = commandTable(dofInfo, joinedRows(formatRows<DofResult>, dofOwnRows), dofLines);

}  // namespace

std::unique_ptr<Command> makeDofCommand() { return std::make_unique<TabledCommand<Dof, dofTable>>(); }

}  // namespace cli
