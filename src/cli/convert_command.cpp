/*
 * Finds the lens that does on one sensor format what a given lens does on another. compute reads
 * both formats and the lens, then takes one of two routes: fixed factors between the 1/2 and 2/3
 * inch classics, or equal horizontal angle for any other pair. It fills the result fields first
 * and adds readable text only when asked. describe names those fields, and the two must stay in
 * step.
 */
#include <array>

#include "cli/command.hpp"
#include "cli/commands.hpp"
#include "cli/format_reading.hpp"
#include "cli/option_help.hpp"
#include "cli/value_reading.hpp"
#include "format/result_lines.hpp"
#include "optics/format_conversion.hpp"

namespace cli {

namespace {

constexpr std::array<OptionUse, 3> convertOptions{{
    {Option::From, Need::Required,
     "The format the lens is meant for, named as for --format of the other commands. Example: --from 1/2"},
    {Option::To, Need::Optional,
     "The format to find the equivalent lens for; without it 1/2 inch goes to 2/3 inch and 2/3 inch to 1/2 "
     "inch. Example: --to 1/2.8"},
    {Option::Lens, Need::Required, help::lens},
}};

// Each & takes a text and each run of # a number, so the values must be passed in this order:
// lens, format, lens, format.
constexpr std::string_view sameAngleLine =
    "      A ####.## mm lens on & sees the horizontal angle of ####.## mm on &";

// The keys identify the two classic sensors in isClassic; the names stand in for a missing --to
// and are read like typed text.
constexpr char halfInchKey = 'b';
constexpr char twoThirdsInchKey = 'c';
constexpr std::string_view halfInchName = "1/2";
constexpr std::string_view twoThirdsInchName = "2/3";

// The first test guards the second, which follows the classic pointer.
bool isClassic(const FormatChoice& choice, char key) {
  return choice.sensor.isClassic() && choice.sensor.classic->key == key;
}

class ConvertCommand : public Command {
 public:
  std::string_view name() const override { return "convert"; }
  std::string_view summary() const override { return "The equivalent lens on another format"; }
  std::string_view description() const override {
    return "The equivalent lens on another format: the program's factors between 1/2 and 2/3 inch, the "
           "same horizontal angle between any others";
  }
  std::string_view examples() const override {
    return "Examples:\n"
           "  teleopt-calc convert --from 1/2 --lens 8\n"
           "  teleopt-calc convert --from 2/3 --to 1/2.8 --lens 16";
  }
  std::span<const OptionUse> options() const override { return convertOptions; }

  // Same order and number as the fields calls in compute; a field added to one must be added to
  // the other.
  void describe(const RunOptions&, FieldNames& names) const override {
    names.echo("from");
    names.echo("to");
    names.echo("lens_mm");
    names.result("to_lens_mm");
    names.result("method");
  }

  void compute(const CaseValues& values, const RunOptions&, Fields& fields, std::string* text) override {
    const std::string_view fromText = trimmed(values[slot(Option::From)]);
    const FormatChoice& from = fromFormats_.read(fromText, {}, Option::From);
    std::string_view toText = trimmed(values[slot(Option::To)]);
    // Only the two classics have an obvious counterpart. Any other source format without --to is
    // an error reported against that option.
    if (toText.empty()) {
      if (isClassic(from, halfInchKey)) {
        toText = twoThirdsInchName;
      } else if (isClassic(from, twoThirdsInchKey)) {
        toText = halfInchName;
      } else {
        throw CaseFailure(optionName(Option::To),
                          "missing value: only 1/2 and 2/3 inch convert to each other without it");
      }
    }
    const FormatChoice& to = toFormats_.read(toText, {}, Option::To);
    const float lensMm = readLensMm(values[slot(Option::Lens)], Option::Lens);

    // Both flags stay false when the formats are the same classic, so 1/2 to 1/2 takes the angle
    // route.
    const bool halfToTwoThirds = isClassic(from, halfInchKey) && isClassic(to, twoThirdsInchKey);
    const bool twoThirdsToHalf = isClassic(from, twoThirdsInchKey) && isClassic(to, halfInchKey);
    float toLensMm = 0;
    optics::EquivalentLenses lenses{};
    if (halfToTwoThirds || twoThirdsToHalf) {
      lenses = computed(Option::Lens, [&] {
        return optics::equivalentLenses(
            halfToTwoThirds ? optics::OriginatingFormat::HalfInch : optics::OriginatingFormat::TwoThirdsInch,
            lensMm);
      });
      // The call returns both lenses of the pair; the answer is the one on the format converted
      // to.
      toLensMm = halfToTwoThirds ? lenses.twoThirdsInchLensMm : lenses.halfInchLensMm;
    } else {
      toLensMm = computed(Option::Lens, [&] {
        // Only the widths go in, as the horizontal angle does not depend on the sensor's height.
        return optics::sameAngleLensMm(lensMm, from.sensor.widthMm, to.sensor.widthMm);
      });
    }
    const bool byFactor = halfToTwoThirds || twoThirdsToHalf;

    fields.text(fromText);
    fields.text(toText);
    fields.number(lensMm);
    fields.number(toLensMm);
    fields.text(byFactor ? "factor" : "angle");

    // A null text means only the fields are wanted; they are complete by now.
    if (text == nullptr) return;
    if (byFactor) {
      *text += format::conversionHeadingLine;
      *text += '\n';
      *text += format::conversionRuleLine;
      *text += '\n';
      // The 1/2 inch lens comes first whichever way the conversion ran, unlike the line below,
      // which starts with the given lens.
      appendLine(*text, format::equivalentLensesLine, {lenses.halfInchLensMm, lenses.twoThirdsInchLensMm});
    } else {
      // The labels are kept in named strings because the line takes views of them.
      const std::string fromLabel = formatLabel(fromText, {}, from);
      const std::string toLabel = formatLabel(toText, {}, to);
      appendLine(*text, sameAngleLine,
                 {lensMm, std::string_view(fromLabel), toLensMm, std::string_view(toLabel)});
    }
  }

 private:
  // One reader for each side, as compute still uses the reference from the first after reading
  // with the second.
  FormatReader fromFormats_;
  FormatReader toFormats_;
};

}  // namespace

std::unique_ptr<Command> makeConvertCommand() { return std::make_unique<ConvertCommand>(); }

}  // namespace cli
