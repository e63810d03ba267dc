/*
 * Works out which lens frames an object of a known width or height at a distance. solve reads one
 * case, picks the lens series, computes the exact focal length, the proposed lens, its field and
 * its angles, and leaves them in the result struct. The field rows and text lines only pick from
 * that result, so a new figure has to be set in solve before it can be shown. Options, rows and
 * lines are joined at compile time into one table, and the factory at the end binds the solver to
 * it.
 */
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cases/case_failure.hpp"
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
#include "optics/failure.hpp"
#include "optics/field_of_view.hpp"
#include "optics/focal_length.hpp"
#include "optics/image_format.hpp"
#include "optics/sensor_format.hpp"
#include "optics/units.hpp"

namespace cli {

namespace {

// Object width and height share one choice group. solve falls back to the height whenever no width
// is given, so it counts on one of the two being present.
constexpr std::array<OptionUse, 6> focalOptions{{
    {Option::Format, Need::Required, help::format},
    {Option::Aspect, Need::Optional, help::aspect},
    {Option::Distance, Need::Required, help::distance},
    {Option::ObjectWidth,
     Need::ChoiceA,
     "Width of the object to frame, in metres (feet with --units feet); or give --object-height. Example: "
     "--object-width 4",
     {},
     false,
     Option::Width},
    {Option::ObjectHeight,
     Need::ChoiceA,
     "Height of the object to frame, in metres (feet with --units feet); or give --object-width. Example: "
     "--object-height 1.8",
     {},
     false,
     Option::Height},
    {Option::Lenses, Need::Optional,
     "The standard lenses to propose from, in mm; the classic formats have their own series, any other "
     "format needs this. Example: --lenses 2.8,3.6,4,6,8,12,16"},
}};

constexpr CommandInfo focalInfo{
    .name = "focal",
    .summary = "The lens that frames an object at a distance",
    .description =
        "The focal length that frames an object of a given width or height at a distance, the "
        "nearest standard lens, the field it covers and its angles of view",
    .examples =
        "Examples:\n"
        "  teleopt-calc focal --format 1/2 --distance 50 --object-width 10 --units feet\n"
        "  teleopt-calc focal --format 1/2.8 --distance 20 --object-height 1.8 --lenses 2.8,4,6,8,12 --json",
    .options = focalOptions,
};

// Has no default values for its own members, so solve must assign each one on the way through,
// including the pointer that may end up null.
struct FocalResult {
  FormatEcho format;
  float distance;
  optics::FramedSide side;
  float object;  // its width or its height, as side says
  optics::LensProposal proposal;
  optics::FieldOfView field;
  optics::AnglesOfView angles;
  // Points into the series solve used and owns nothing, so it is good only while that series'
  // storage stays in place and unchanged.
  const float* framingMm;  // the longest standard lens that frames the whole object, if one does
};

using FocalRow = FieldRow<FocalResult>;

// The width and height rows both read the one object member; side decides which row carries the
// value, and the other reports none.
constexpr std::array<FocalRow, 8> focalOwnRows{{
    {Role::Echo, "distance", Unit::Length,
     [](const FocalResult& r, std::size_t) { return FieldValue::of(r.distance); }},
    {Role::Echo, "object_width", Unit::Length,
     [](const FocalResult& r, std::size_t) {
       return r.side == optics::FramedSide::Width ? FieldValue::of(r.object) : FieldValue::none();
     }},
    {Role::Echo, "object_height", Unit::Length,
     [](const FocalResult& r, std::size_t) {
       return r.side == optics::FramedSide::Height ? FieldValue::of(r.object) : FieldValue::none();
     }},
    {Role::Result, "exact_focal_length", Unit::Millimetre,
     [](const FocalResult& r, std::size_t) { return FieldValue::of(r.proposal.exactFocalLengthMm); }},
    {Role::Result, "lens", Unit::Millimetre,
     [](const FocalResult& r, std::size_t) { return FieldValue::of(r.proposal.lensMm); }},
    {Role::Result, "framing_lens", Unit::Millimetre,
     [](const FocalResult& r, std::size_t) { return FieldValue::of(r.framingMm); }},
    {Role::Result, "field_width", Unit::Length,
     [](const FocalResult& r, std::size_t) { return FieldValue::of(r.field.width); }},
    {Role::Result, "field_height", Unit::Length,
     [](const FocalResult& r, std::size_t) { return FieldValue::of(r.field.height); }},
}};

// A lambda fills its line and returns whether the line applies. The two proposed-lens lines test
// isLongLens in opposite senses, so exactly one of them applies, and the same goes for the two
// lens-at-distance lines. The framing-lens line and its "no standard lens" counterpart split on
// framingMm in the same way.
constexpr std::array<TextLine<FocalResult>, 8> focalOwnLines{{
    {format::proposedLensLine,
     [](const FocalResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.proposal.lensMm});
       return !isLongLens(r.proposal.lensMm);
     }},
    {longProposedLensLine,
     [](const FocalResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.proposal.lensMm});
       return isLongLens(r.proposal.lensMm);
     }},
    {format::lensAtDistanceLine,
     [](const FocalResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({r.proposal.lensMm, r.distance, run.unitWord()});
       return !isLongLens(r.proposal.lensMm);
     }},
    {longLensAtDistanceLine,
     [](const FocalResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({r.proposal.lensMm, r.distance, run.unitWord()});
       return isLongLens(r.proposal.lensMm);
     }},
    {format::proposedAreaLine,
     [](const FocalResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({r.field.width, run.unitWord(), format::areaWideWord, r.field.height, run.unitWord(),
                 format::areaHighWord});
       return true;
     }},
    {"           The exact focal length is ####.## mm",
     [](const FocalResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.proposal.exactFocalLengthMm});
       return true;
     }},
    {"           The longest standard lens that frames the whole object is ####.# mm",
     [](const FocalResult& r, const RunOptions&, LineValues& line, std::size_t) {
       // The null test has to come before the value is set, because the next line dereferences the
       // pointer.
       if (r.framingMm == nullptr) return false;
       line.set({*r.framingMm});
       return true;
     }},
    {"           No standard lens is short enough to frame the whole object",
     [](const FocalResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({});
       return r.framingMm == nullptr;
     }},
}};

struct Focal {
  void solve(const CaseValues& values, const RunOptions& run, FocalResult& r) {
    r.format = readFormatEcho(formats, values);
    const FormatChoice& format = r.format.choice;
    r.distance = readPositive(values[slot(Option::Distance)], Option::Distance);
    // Width wins if both are given. The same flag later picks the sensor side and the option named
    // in failures, so the three cannot drift apart.
    const bool byWidth = isGiven(values, Option::ObjectWidth);
    r.side = byWidth ? optics::FramedSide::Width : optics::FramedSide::Height;
    const Option objectOption = byWidth ? Option::ObjectWidth : Option::ObjectHeight;
    r.object = readPositive(values[slot(objectOption)], objectOption);

    // Lenses typed by the user come first, even for a classic format; then the format's own
    // series; with neither there is nothing to choose from and the case fails.
    std::span<const float> series;
    if (isGiven(values, Option::Lenses)) {
      series = readLensSeries(values[slot(Option::Lenses)], Option::Lenses, lenses);
    } else if (format.sensor.classic != nullptr) {
      series = format.sensor.classic->standardLensesMm;
    } else {
      throw CaseFailure(
          optionName(Option::Lenses),
          "missing value: this format has no standard lens series, give the lenses to choose from");
    }

    const optics::SensorFormat& sensor = format.sensor;
    // Each calculation goes through computed with the option its input came from, so the distance
    // and the object are kept apart when one of them is out of range.
    const float distanceMm =
        computed(Option::Distance, [&] { return optics::lengthToMillimetres(r.distance, run.units); });
    const float objectMm =
        computed(objectOption, [&] { return optics::lengthToMillimetres(r.object, run.units); });
    // Must be the same side as the object: a width is set against the sensor width, a height
    // against the sensor height.
    const float sensorMm = byWidth ? sensor.widthMm : sensor.heightMm;
    // The result is then held to the range from shortestFocalLengthMm up to, but not including,
    // the last lens. With lenses 2.8,4,6,8,12 an exact length of 12 already fails and names the
    // lenses, while 0.8 fails and names the object's size. Using series.back() needs a series that
    // is not empty and ends with its longest lens.
    const float exactMm =
        computed(objectOption, [&] { return optics::exactFocalLengthMm(distanceMm, sensorMm, objectMm); });
    // A series too short for the object is the series' fault.
    if (exactMm < optics::shortestFocalLengthMm || exactMm >= series.back())
      throw CaseFailure(
          optionName(exactMm < optics::shortestFocalLengthMm ? objectOption : Option::Lenses),
          "the exact focal length, " + shortestNumberText(exactMm) + " mm, is " +
              (exactMm < optics::shortestFocalLengthMm ? "below 1 mm"
                                                       : "as long as the longest standard lens or longer"),
          FailureCause::Result);
    // Within the series now, so what can still fail is the field at the distance.
    const optics::FocalLengthCase focal = computed(Option::Distance, [&] {
      return optics::focalLengthCase(series, sensor, r.side, distanceMm, objectMm, run.units);
    });
    r.proposal = focal.proposal;
    r.field = focal.view.field;
    r.angles = focal.view.angles;

    // In double from the decimals typed: a lens of exactly the focal length frames it.
    const double exactDouble =
        exactly(r.distance) * (byWidth ? format.widthMm : format.heightMm) / exactly(r.object);
    // Cleared first because the loop assigns only on a match; if every lens is too long, null is
    // the answer. The length compared is distance times sensor side over object size, and the
    // distance and object units cancel: 20 m, a 6.4 mm side and a 4 m object give 32 mm.
    r.framingMm = nullptr;
    // A longer lens sees less, so only lenses up to the exact length frame the whole object. The
    // last match is kept, which is the longest only if the series ascends: with 2.8,4,6,8 and an
    // exact length of 6.5 it ends on 6. The factor 1 + 1e-9 absorbs rounding in the division when
    // the two are equal. Iterate by reference, since the address of the element is kept.
    for (const float& lens : series) {
      if (exactly(lens) <= exactDouble * (1 + 1e-9)) r.framingMm = &lens;
    }
  }

  FormatReader formats;
  // A member and not a local of solve, since framingMm may still point at a lens of the series
  // when the rows and lines read the result.
  LensSeriesBuffer lenses{};
};

// The join order puts the format rows first, then this command's own rows, then the angles; the
// text lines likewise end with the angles.
constexpr auto focalTable =
    commandTable(focalInfo, joinedRows(formatRows<FocalResult>, focalOwnRows, angleRows<FocalResult>),
                 joinedRows(focalOwnLines, angleLines<FocalResult>));

}  // namespace

std::unique_ptr<Command> makeFocalCommand() { return std::make_unique<TabledCommand<Focal, focalTable>>(); }

}  // namespace cli
