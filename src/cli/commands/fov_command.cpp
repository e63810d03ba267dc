#include <array>

#include "cli/case/format_reading.hpp"
#include "cli/case/shortest_number.hpp"
#include "cli/case/value_reading.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/commands.hpp"
#include "cli/commands/common_fields.hpp"
#include "cli/commands/option_help.hpp"
#include "cli/report/markup_text.hpp"
#include "format/result_lines.hpp"
#include "optics/calculator_cases.hpp"

namespace cli {

namespace {

constexpr std::array<OptionUse, 4> fovOptions{{
    {Option::Format, Need::Required, help::format},
    {Option::Aspect, Need::Optional, help::aspect},
    {Option::Distance, Need::Required, help::distance},
    {Option::Lens, Need::Required, help::lens},
}};

constexpr CommandInfo fovInfo{
    .name = "fov",
    .summary = "The field of view of a lens at a distance",
    .description = "The field of view a lens covers at a distance, and its angles of view",
    .examples =
        "Examples:\n"
        "  teleopt-calc fov --format 1/2 --distance 10 --lens 8\n"
        "  teleopt-calc fov --format 1/2.8 --aspect 16:9 --distance 25 --lens 4 --csv\n"
        "  teleopt-calc fov --batch cameras.csv --csv > fields.csv",
    .options = fovOptions,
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
};

constexpr std::array<FieldRow<FovResult>, 4> fovOwnRows{{
    {Role::Echo, "distance", Unit::Length,
     [](const FovResult& r, std::size_t) { return FieldValue::of(r.distance); }},
    {Role::Echo, "lens", Unit::Millimetre,
     [](const FovResult& r, std::size_t) { return FieldValue::of(r.lensMm); }},
    {Role::Result, "field_width", Unit::Length,
     [](const FovResult& r, std::size_t) { return FieldValue::of(r.field.width); }},
    {Role::Result, "field_height", Unit::Length,
     [](const FovResult& r, std::size_t) { return FieldValue::of(r.field.height); }},
}};

constexpr std::array<TextLine<FovResult>, 2> fovOwnLines{{
    {format::lensAtDistanceLine,
     [](const FovResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       line.set({r.lensMm, r.distance, run.unitWord()});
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
    r.format = readFormatEcho(formats, values);
    r.distanceText = values[slot(Option::Distance)];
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

  static CoveragePicture picture(const FovResult& r, const RunOptions& run) {
    const std::string unit(run.unitSymbol());
    CoveragePicture picture;
    picture.title = r.format.label();
    picture.title += ", " + shortestNumberText(r.lensMm) + " mm lens, ";
    picture.title += fixedNumber(r.field.width, 2) + " x " + fixedNumber(r.field.height, 2) + " " + unit +
                     " at " + shortestNumberText(r.distance) + " " + unit;
    picture.horizontalAngleDeg = r.angles.horizontalDeg;
    picture.range = r.distance;
    picture.unitName = unit;
    return picture;
  }

  FormatReader formats;
};

constexpr auto fovTable =
    commandTable(fovInfo, joinedRows(formatRows<FovResult>, fovOwnRows, angleRows<FovResult>),
                 joinedRows(fovOwnLines, angleLines<FovResult>));

}  // namespace

std::unique_ptr<Command> makeFovCommand() { return std::make_unique<TabledCommand<Fov, fovTable>>(); }

}  // namespace cli
