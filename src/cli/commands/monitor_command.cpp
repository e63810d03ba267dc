/*
 * Works out how a scene shows on a monitor: how tall a person of average height appears, and the
 * magnification as one diagonal over another. Each of the two commands pairs a solver with
 * constant tables of options, result fields and text lines, which commandTable joins and
 * TabledCommand takes as a template argument. The solver reads the case values into a result
 * struct and calls the optics function. The rows and lines then pick their values out of that
 * struct, so solve has to fill it before they run.
 */
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "cases/case_failure.hpp"
#include "cases/option.hpp"
#include "cases/run_options.hpp"
#include "cases/value_reading.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/fields.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/command_table.hpp"
#include "cli/commands/commands.hpp"
#include "format/number_text.hpp"
#include "format/result_lines.hpp"
#include "optics/failure.hpp"
#include "optics/monitor.hpp"
#include "optics/units.hpp"

namespace cli {

namespace {

// Lens and distance are each optional here; the rule that they come as a pair is kept in
// MonitorSolver::solve, not by this table.
constexpr std::array<OptionUse, 4> monitorOptions{{
    {Option::FieldHeight, Need::Required,
     "Height of the field of view, in metres (feet with --units feet), above 0. Example: --field-height 2.4"},
    {Option::Monitor, Need::Required, "Monitor size in inches: 9, 12 or 13. Example: --monitor 12"},
    {Option::Lens, Need::Optional,
     "With --distance: the lens of that field, in mm, for the first result line. Example: --lens 8"},
    {Option::Distance, Need::Optional,
     "With --lens: the distance of that field, for the first result line. Example: --distance 4"},
}};

constexpr CommandInfo monitorInfo{
    .name = "monitor",
    .summary = "How tall a person shows on a monitor",
    .description =
        "How tall a person of average height (6 feet, 1.8288 m) shows on a 9, 12 or 13 inch "
        "monitor, or what share of the person a field too low shows",
    .examples =
        "Examples:\n"
        "  teleopt-calc monitor --field-height 2.4 --monitor 12\n"
        "  teleopt-calc monitor --field-height 6 --monitor 9 --units feet --lens 25 --distance 30",
    .options = monitorOptions,
};

// Filled by MonitorSolver::solve and read by the rows and lines below. Lengths stay in the run's
// unit, so a field height of 6 with --units feet is held as 6.
struct MonitorResult {
  float fieldHeight;
  // Not owned: it points at the entry readMonitor returned by reference, so that entry must
  // outlive the result.
  const optics::Monitor* monitor;
  bool withLens;  // lens and distance given
  float lensMm;
  float distance;
  // A copy of the run's unit choice, because the row functions get no RunOptions to ask.
  bool imperial;
  optics::MonitorView view;
};

using MonitorRow = FieldRow<MonitorResult>;

// The name person_on_screen stands twice, once in centimetres and once in inches, so the unit is
// what tells the two fields apart.
constexpr std::array<MonitorRow, 9> monitorRows{{
    {Role::Echo, "field_height", Unit::Length,
     [](const MonitorResult& r, std::size_t) { return FieldValue::of(r.fieldHeight); }},
    {Role::Echo, "monitor", Unit::Inch,
     [](const MonitorResult& r, std::size_t) { return FieldValue::of(r.monitor->monitorInches); }},
    {Role::Echo, "lens", Unit::Millimetre,
     [](const MonitorResult& r, std::size_t) {
       // The solver stores 0 when no lens was given; an empty field keeps that 0 from reading as a
       // real lens.
       return r.withLens ? FieldValue::of(r.lensMm) : FieldValue::none();
     }},
    {Role::Echo, "distance", Unit::Length,
     [](const MonitorResult& r, std::size_t) {
       return r.withLens ? FieldValue::of(r.distance) : FieldValue::none();
     }},
    {Role::Result, "person_fits", Unit::None,
     [](const MonitorResult& r, std::size_t) { return FieldValue::flagOf(r.view.personFits); }},
    {Role::Result, "person_on_screen", Unit::Centimetre,
     [](const MonitorResult& r, std::size_t) { return FieldValue::of(r.view.personOnScreenCm); }},
    {Role::Result, "person_on_screen", Unit::Inch,
     [](const MonitorResult& r, std::size_t) {
       // The centimetre field above is filled in both unit systems, the inch field only in an
       // imperial run.
       return r.imperial ? FieldValue::of(r.view.personOnScreenInches) : FieldValue::none();
     }},
    {Role::Result, "times_bigger", Unit::None,
     [](const MonitorResult& r, std::size_t) { return FieldValue::of(r.view.timesBigger); }},
    {Role::Result, "percent_seen", Unit::None,
     [](const MonitorResult& r, std::size_t) { return FieldValue::of(r.view.percentSeen); }},
}};

// The monitor's size goes in as plain number text, between its words.
constexpr std::array<TextLine<MonitorResult>, 6> monitorLines{{
    {format::monitorViewLine,
     [](const MonitorResult& r, const RunOptions& run, LineValues& line, std::size_t) {
       // The values are set first and the returned flag then says whether the line applies.
       // Without a lens they are zeros, and the flag is false.
       line.set({r.lensMm, r.distance, run.unitWord()});
       return r.withLens;
     }},
    {format::timesBiggerLine,
     [](const MonitorResult& r, const RunOptions&, LineValues& line, std::size_t) {
       // A person who does not fit gets this line and the percentage line. One who fits gets a
       // height in inches or in centimetres, and then the monitor's size.
       line.set({r.view.timesBigger});
       return !r.view.personFits;
     }},
    {format::percentSeenLine,
     [](const MonitorResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.view.percentSeen});
       return !r.view.personFits;
     }},
    {format::personInchesLine,
     [](const MonitorResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.view.personOnScreenInches});
       return r.view.personFits && r.imperial;
     }},
    {format::personCentimetresLine,
     [](const MonitorResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.view.personOnScreenCm});
       return r.view.personFits && !r.imperial;
     }},
    {"&&&",
     [](const MonitorResult& r, const RunOptions&, LineValues& line, std::size_t) {
       // Three values for the three marks of the template: the words before, the size and the
       // words after. The number text is made on the spot, so it goes through keep before it
       // becomes one of the line's values.
       line.set({format::monitorSizeBefore, line.keep(format::plainNumberText(r.monitor->monitorInches)),
                 format::monitorSizeAfter});
       return r.view.personFits;
     }},
}};

struct MonitorSolver {
  void solve(const CaseValues& values, const RunOptions& run, MonitorResult& r) {
    r.fieldHeight = readPositive(values[slot(Option::FieldHeight)], Option::FieldHeight);
    r.monitor = &readMonitor(values[slot(Option::Monitor)], Option::Monitor);
    r.withLens = isGiven(values, Option::Lens);
    // The two flags differ exactly when one option came without the other. With --lens 8 alone,
    // withLens is true and the distance is named as missing; with a distance alone, the lens is.
    if (r.withLens != isGiven(values, Option::Distance)) {
      const Option missing = r.withLens ? Option::Distance : Option::Lens;
      throw CaseFailure(optionName(missing), "missing value: give lens and distance together, or neither");
    }
    // Past the check above, withLens speaks for both options, so the distance below can be read on
    // the same flag.
    r.lensMm = r.withLens ? readLensMm(values[slot(Option::Lens)], Option::Lens) : 0;
    r.distance = r.withLens ? readPositive(values[slot(Option::Distance)], Option::Distance) : 0;
    // The picture height comes from the monitor's entry in centimetres while the field height is
    // still in the run's unit, so the units go along with them.
    r.view = computed(Option::FieldHeight, [&] {
      return optics::monitorView(r.fieldHeight, r.monitor->pictureHeightCm, run.units);
    });
    r.imperial = run.units == optics::UnitsMode::Imperial;
  }
};

constexpr std::array<OptionUse, 2> magnifyOptions{{
    {Option::Field, Need::Required,
     "The field of view, width x height, in metres (feet with --units feet). Example: --field 3.2x2.4"},
    {Option::Monitor, Need::Required, "Monitor size in inches: 9, 12 or 13. Example: --monitor 9"},
}};

constexpr CommandInfo magnifyInfo{
    .name = "magnify",
    .summary = "The magnification on a monitor",
    .description = "The magnification: the monitor's diagonal over the diagonal of the field of view",
    .examples =
        "Examples:\n"
        "  teleopt-calc magnify --field 3.2x2.4 --monitor 9\n"
        "  teleopt-calc magnify --field 12.8x9.6 --monitor 13 --units feet --json",
    .options = magnifyOptions,
};

// The field keeps the unit it was typed in, for the echo rows; the diagonals inside magnification
// are in millimetres.
struct MagnifyResult {
  SizePair field;
  const optics::Monitor* monitor;
  optics::Magnification magnification;
};

using MagnifyRow = FieldRow<MagnifyResult>;

constexpr std::array<MagnifyRow, 6> magnifyRows{{
    {Role::Echo, "field_width", Unit::Length,
     [](const MagnifyResult& r, std::size_t) { return FieldValue::of(r.field.width); }},
    {Role::Echo, "field_height", Unit::Length,
     [](const MagnifyResult& r, std::size_t) { return FieldValue::of(r.field.height); }},
    {Role::Echo, "monitor", Unit::Inch,
     [](const MagnifyResult& r, std::size_t) { return FieldValue::of(r.monitor->monitorInches); }},
    {Role::Result, "monitor_diagonal", Unit::Millimetre,
     [](const MagnifyResult& r, std::size_t) { return FieldValue::of(r.magnification.monitorDiagonalMm); }},
    {Role::Result, "field_diagonal", Unit::Millimetre,
     [](const MagnifyResult& r, std::size_t) { return FieldValue::of(r.magnification.fieldDiagonalMm); }},
    {Role::Result, "magnification", Unit::None,
     [](const MagnifyResult& r, std::size_t) { return FieldValue::of(r.magnification.magnification); }},
}};

constexpr std::array<TextLine<MagnifyResult>, 1> magnifyLines{{
    {format::magnificationLine,
     [](const MagnifyResult& r, const RunOptions&, LineValues& line, std::size_t) {
       // Here the monitor size goes in as a number, unlike the monitor command's last line, which
       // turns it into text first.
       line.set({r.magnification.magnification, r.monitor->monitorInches});
       return true;
     }},
}};

// Keeps no state of its own: everything a case needs is read from values and left in the result.
struct Magnify {
  void solve(const CaseValues& values, const RunOptions& run, MagnifyResult& r) {
    r.field = readSizePair(values[slot(Option::Field)], Option::Field);
    r.monitor = &readMonitor(values[slot(Option::Monitor)], Option::Monitor);
    // Both sides are brought to millimetres before the diagonal is taken. A field of 3.2 x 2.4 m
    // goes in as 3200 x 2400, which has a diagonal of 4000 mm. Only these arguments are converted;
    // r.field is left as typed.
    r.magnification = computed(Option::Field, [&] {
      return optics::magnification(r.monitor->monitorInches,
                                   optics::lengthBackToMillimetres(r.field.width, run.units),
                                   optics::lengthBackToMillimetres(r.field.height, run.units));
    });
  }
};

// It has to be a constant expression, since makeMonitorCommand passes it as a template argument.
constexpr auto monitorTable = commandTable(monitorInfo, monitorRows, monitorLines);

constexpr auto magnifyTable = commandTable(magnifyInfo, magnifyRows, magnifyLines);

}  // namespace

// Each call makes a new command, which the caller owns.
std::unique_ptr<Command> makeMonitorCommand() {
  return std::make_unique<TabledCommand<MonitorSolver, monitorTable>>();
}
std::unique_ptr<Command> makeMagnifyCommand() {
  return std::make_unique<TabledCommand<Magnify, magnifyTable>>();
}

}  // namespace cli
