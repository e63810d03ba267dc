/*
 * Holds two commands about a picture on a monitor: how tall a person of average height shows in a
 * field of a given height, and how much a field is magnified. Both follow one path: compute()
 * reads the options of a case, calls a calculation in optics through computed(), writes the fields
 * in the order describe() named them, and then adds text lines if a text was asked for. Neither
 * class has data members, so nothing is carried in them from one case to the next.
 */
#include <array>

#include "cli/command.hpp"
#include "cli/commands.hpp"
#include "cli/value_reading.hpp"
#include "format/number_text.hpp"
#include "format/result_lines.hpp"
#include "optics/monitor.hpp"
#include "optics/units.hpp"

namespace cli {

namespace {

// Lens and Distance are each optional to this table; compute() holds the rule that they come
// together.
constexpr std::array<OptionUse, 4> monitorOptions{{
    {Option::FieldHeight, Need::Required,
     "Height of the field of view, in metres (feet with --units feet), above 0. Example: --field-height 2.4"},
    {Option::Monitor, Need::Required, "Monitor size in inches: 9, 12 or 13. Example: --monitor 12"},
    {Option::Lens, Need::Optional,
     "With --distance: the lens of that field, in mm, for the first result line. Example: --lens 8"},
    {Option::Distance, Need::Optional,
     "With --lens: the distance of that field, for the first result line. Example: --distance 4"},
}};

class MonitorCommand : public Command {
 public:
  std::string_view name() const override { return "monitor"; }
  std::string_view summary() const override { return "How tall a person shows on a monitor"; }
  std::string_view description() const override {
    return "How tall a person of average height (6 feet, 1.8288 m) shows on a 9, 12 or 13 inch monitor, or "
           "what share of the person a field too low shows";
  }
  std::string_view examples() const override {
    return "Examples:\n"
           "  teleopt-calc monitor --field-height 2.4 --monitor 12\n"
           "  teleopt-calc monitor --field-height 6 --monitor 9 --units feet --lens 25 --distance 30";
  }
  std::span<const OptionUse> options() const override { return monitorOptions; }

  // The list has the same length for both units: person_on_screen_in is named in metric runs too,
  // where compute() writes null for it.
  void describe(const RunOptions& run, FieldNames& names) const override {
    names.echo(run.lengthField("field_height"));
    names.echo("monitor_in");
    names.echo("lens_mm");
    names.echo(run.lengthField("distance"));
    names.result("person_fits");
    names.result("person_on_screen_cm");
    names.result("person_on_screen_in");
    names.result("times_bigger");
    names.result("percent_seen");
  }

  void compute(const CaseValues& values, const RunOptions& run, Fields& fields, std::string* text) override {
    const float fieldHeight = readPositive(values[slot(Option::FieldHeight)], Option::FieldHeight);
    const optics::Monitor& monitor = readMonitor(values[slot(Option::Monitor)], Option::Monitor);
    const bool withLens = isGiven(values, Option::Lens);
    // True when just one of the two is given. With --lens 25 alone, withLens is true and Distance
    // is absent, so the failure names Distance, the one to add.
    if (withLens != isGiven(values, Option::Distance)) {
      const Option missing = withLens ? Option::Distance : Option::Lens;
      throw CaseFailure(optionName(missing), "missing value: give lens and distance together, or neither");
    }
    // The zeros are never shown, as withLens guards each use below. Lens and distance are only
    // repeated in the output and take no part in the calculation.
    const float lensMm = withLens ? readLensMm(values[slot(Option::Lens)], Option::Lens) : 0;
    const float distance = withLens ? readPositive(values[slot(Option::Distance)], Option::Distance) : 0;

    const optics::MonitorView view = computed(Option::FieldHeight, [&] {
      return optics::monitorView(fieldHeight, monitor.pictureHeightCm, run.units);
    });
    const bool imperial = run.units == optics::UnitsMode::Imperial;

    fields.number(fieldHeight);
    fields.number(monitor.monitorInches);
    withLens ? fields.number(lensMm) : fields.null();
    withLens ? fields.number(distance) : fields.null();
    fields.flag(view.personFits);
    fields.number(view.personOnScreenCm);
    // Centimetres are written for both units, inches for a run in feet alone, so a metric row has
    // null here.
    imperial ? fields.number(view.personOnScreenInches) : fields.null();
    fields.number(view.timesBigger);
    fields.number(view.percentSeen);

    // text is null when the fields alone are wanted, so nothing the fields need may be worked out
    // below this line.
    if (text == nullptr) return;
    if (withLens) appendLine(*text, format::monitorViewLine, {lensMm, distance, run.unitWord()});
    // A field too low for the person shows only a part, so the text gives the times bigger figure
    // and the share seen, and ends without a height on the screen or the monitor size.
    if (!view.personFits) {
      appendLine(*text, format::timesBiggerLine, {view.timesBigger});
      appendLine(*text, format::percentSeenLine, {view.percentSeen});
      return;
    }
    if (imperial) {
      appendLine(*text, format::personInchesLine, {view.personOnScreenInches});
    } else {
      appendLine(*text, format::personCentimetresLine, {view.personOnScreenCm});
    }
    *text += format::monitorSizeBefore;
    *text += format::plainNumberText(monitor.monitorInches);
    *text += format::monitorSizeAfter;
    *text += '\n';
  }
};

constexpr std::array<OptionUse, 2> magnifyOptions{{
    {Option::Field, Need::Required,
     "The field of view, width x height, in metres (feet with --units feet). Example: --field 3.2x2.4"},
    {Option::Monitor, Need::Required, "Monitor size in inches: 9, 12 or 13. Example: --monitor 9"},
}};

class MagnifyCommand : public Command {
 public:
  std::string_view name() const override { return "magnify"; }
  std::string_view summary() const override { return "The magnification on a monitor"; }
  std::string_view description() const override {
    return "The magnification: the monitor's diagonal over the diagonal of the field of view";
  }
  std::string_view examples() const override {
    return "Examples:\n"
           "  teleopt-calc magnify --field 3.2x2.4 --monitor 9\n"
           "  teleopt-calc magnify --field 12.8x9.6 --monitor 13 --units feet --json";
  }
  std::span<const OptionUse> options() const override { return magnifyOptions; }

  // The sides of the field are named by the run's unit, while both diagonals are in mm whatever
  // the unit, as compute() converts the sides first.
  void describe(const RunOptions& run, FieldNames& names) const override {
    names.echo(run.lengthField("field_width"));
    names.echo(run.lengthField("field_height"));
    names.echo("monitor_in");
    names.result("monitor_diagonal_mm");
    names.result("field_diagonal_mm");
    names.result("magnification");
  }

  void compute(const CaseValues& values, const RunOptions& run, Fields& fields, std::string* text) override {
    const SizePair field = readSizePair(values[slot(Option::Field)], Option::Field);
    const optics::Monitor& monitor = readMonitor(values[slot(Option::Monitor)], Option::Monitor);
    // For --field 3.2x2.4 in metres the sides become 3200 and 2400 mm, a diagonal of 4000 mm; a 9
    // inch monitor has one of 228.6 mm, so the magnification is about 0.057.
    const optics::Magnification result = computed(Option::Field, [&] {
      return optics::magnification(monitor.monitorInches,
                                   optics::lengthBackToMillimetres(field.width, run.units),
                                   optics::lengthBackToMillimetres(field.height, run.units));
    });

    fields.number(field.width);
    fields.number(field.height);
    fields.number(monitor.monitorInches);
    fields.number(result.monitorDiagonalMm);
    fields.number(result.fieldDiagonalMm);
    fields.number(result.magnification);

    if (text == nullptr) return;
    appendLine(*text, format::magnificationLine, {result.magnification, monitor.monitorInches});
  }
};

}  // namespace

// The classes stay local to this file; the caller sees a Command and owns it.
std::unique_ptr<Command> makeMonitorCommand() { return std::make_unique<MonitorCommand>(); }
std::unique_ptr<Command> makeMagnifyCommand() { return std::make_unique<MagnifyCommand>(); }

}  // namespace cli
