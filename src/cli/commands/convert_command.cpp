/*
 * Finds the lens that does on one format what a given lens does on another, and offers this as the
 * convert command. Convert::solve reads both formats and the lens into a ConvertResult, then takes
 * either the fixed factors between 1/2 and 2/3 inch or the equal horizontal angle. It records that
 * choice in byFactor, which the method row and the text lines consult, so solve must have filled
 * the result before either is used. convertTable binds options, rows and lines into one constant,
 * and makeConvertCommand wraps it together with the solver.
 */
#include <array>
#include <cstddef>
#include <memory>
#include <span>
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
#include "cli/commands/option_help.hpp"
#include "format/result_lines.hpp"
#include "optics/failure.hpp"
#include "optics/format_conversion.hpp"
#include "optics/image_format.hpp"
#include "optics/sensor_format.hpp"

namespace cli {

namespace {

// --to counts as optional here, but solve refuses a case without it unless --from is 1/2 or 2/3
// inch.
constexpr std::array<OptionUse, 3> convertOptions{{
    {Option::From, Need::Required,
     "The format the lens is meant for: a, b, c, d or 1/3, 1/2, 2/3, 1 (the four classic formats), an "
     "optical format 1/N or 1/N.N, or WxH in mm, as image formats are named in every command. Example: "
     "--from 1/2"},
    {Option::To, Need::Optional,
     "The format to find the equivalent lens for; without it 1/2 inch goes to 2/3 inch and 2/3 inch to 1/2 "
     "inch. Example: --to 1/2.8"},
    {Option::Lens, Need::Required, help::lens},
}};

constexpr CommandInfo convertInfo{
    .name = "convert",
    .summary = "The equivalent lens on another format",
    .description =
        "The equivalent lens on another format: the program's factors between 1/2 and 2/3 inch, "
        "the same horizontal angle between any others",
    .examples =
        "Examples:\n"
        "  teleopt-calc convert --from 1/2 --lens 8\n"
        "  teleopt-calc convert --from 2/3 --to 1/2.8 --lens 16",
    .options = convertOptions,
};

// The keys recognise a format that has been read, and the names stand in for a missing --to. A key
// and its name must go on meaning the same format, or a defaulted --to would miss the factor path.
constexpr char halfInchKey = 'b';
constexpr char twoThirdsInchKey = 'c';
constexpr std::string_view halfInchName = "1/2";
constexpr std::string_view twoThirdsInchName = "2/3";

// The flag is tested before the pointer is followed, so an optical format or a WxH one gives false
// without its key being looked at.
bool isClassic(const FormatChoice& choice, char key) {
  return choice.sensor.isClassic() && choice.sensor.classic->key == key;
}

struct ConvertResult {
  // Both texts are views that own no characters, so what they point at must outlive the result.
  // toText may point at one of the constant names above.
  std::string_view fromText;
  std::string_view toText;
  FormatChoice from;
  FormatChoice to;
  float lensMm;
  float toLensMm;
  bool byFactor;  // the program's factors, else the same angle
  // Holds figures only when byFactor is true; on the angle path it stays value-initialised.
  optics::EquivalentLenses lenses;
};

using ConvertRow = FieldRow<ConvertResult>;

constexpr std::array<ConvertRow, 5> convertRows{{
    {Role::Echo, "from", Unit::None,
     [](const ConvertResult& r, std::size_t) { return FieldValue::of(r.fromText); }},
    {Role::Echo, "to", Unit::None,
     [](const ConvertResult& r, std::size_t) { return FieldValue::of(r.toText); }},
    {Role::Echo, "lens", Unit::Millimetre,
     [](const ConvertResult& r, std::size_t) { return FieldValue::of(r.lensMm); }},
    {Role::Result, "to_lens", Unit::Millimetre,
     [](const ConvertResult& r, std::size_t) { return FieldValue::of(r.toLensMm); }},
    {Role::Result, "method", Unit::None,
     [](const ConvertResult& r, std::size_t) {
       return FieldValue::of(r.byFactor ? std::string_view("factor") : std::string_view("angle"));
     }},
}};

// Each function fills the placeholders in order and returns whether its line applies. The first
// three lines belong to the factor path and the last to the angle path, so the two kinds never
// appear together.
constexpr std::array<TextLine<ConvertResult>, 4> convertLines{{
    {format::conversionHeadingLine,
     [](const ConvertResult& r, const RunOptions&, LineValues&, std::size_t) { return r.byFactor; }},
    {format::conversionRuleLine,
     [](const ConvertResult& r, const RunOptions&, LineValues&, std::size_t) { return r.byFactor; }},
    {format::equivalentLensesLine,
     [](const ConvertResult& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.lenses.halfInchLensMm, r.lenses.twoThirdsInchLensMm});
       return r.byFactor;
     }},
    {"      A ####.## mm lens on & sees the horizontal angle of ####.## mm on &",
     [](const ConvertResult& r, const RunOptions&, LineValues& line, std::size_t) {
       if (r.byFactor) return false;
       // The labels are built here as temporaries, so keep holds on to them for the line after
       // this function returns.
       line.set({r.lensMm, line.keep(formatLabel(r.fromText, {}, r.from)), r.toLensMm,
                 line.keep(formatLabel(r.toText, {}, r.to))});
       return true;
     }},
}};

struct Convert {
  void solve(const CaseValues& values, const RunOptions&, ConvertResult& r) {
    r.fromText = trimmed(values[slot(Option::From)]);
    r.from = fromFormats.read(r.fromText, {}, Option::From);
    r.toText = trimmed(values[slot(Option::To)]);
    // --from has to be read by now, as the default depends on it: 1/2 alone becomes 1/2 to 2/3,
    // and 2/3 alone the reverse. A 1/3 inch format has no such partner and fails the case.
    if (r.toText.empty()) {
      if (isClassic(r.from, halfInchKey)) {
        r.toText = twoThirdsInchName;
      } else if (isClassic(r.from, twoThirdsInchKey)) {
        r.toText = halfInchName;
      } else {
        throw CaseFailure(optionName(Option::To),
                          "missing value: only 1/2 and 2/3 inch convert to each other without it");
      }
    }
    // A defaulted name goes through the same reader as a typed one, so the tests below treat both
    // alike.
    r.to = toFormats.read(r.toText, {}, Option::To);
    r.lensMm = readLensMm(values[slot(Option::Lens)], Option::Lens);

    // Both ends must match: 1/2 to 2/3 goes by factor, while 1/2 to 1/2.8, or 1/2 to itself, goes
    // by angle.
    const bool halfToTwoThirds = isClassic(r.from, halfInchKey) && isClassic(r.to, twoThirdsInchKey);
    const bool twoThirdsToHalf = isClassic(r.from, twoThirdsInchKey) && isClassic(r.to, halfInchKey);
    r.byFactor = halfToTwoThirds || twoThirdsToHalf;
    // The result is passed in by reference, so this keeps figures from an earlier use out of the
    // angle path.
    r.lenses = {};
    if (r.byFactor) {
      r.lenses = computed(Option::Lens, [&] {
        return optics::equivalentLenses(
            halfToTwoThirds ? optics::OriginatingFormat::HalfInch : optics::OriginatingFormat::TwoThirdsInch,
            r.lensMm);
      });
      // The calculation returns the lenses of both formats; the answer is the one on the target's
      // side.
      r.toLensMm = halfToTwoThirds ? r.lenses.twoThirdsInchLensMm : r.lenses.halfInchLensMm;
    } else {
      r.toLensMm = computed(Option::Lens, [&] {
        // Only the widths go in, so the heights and aspect ratios of the two formats have no
        // effect on the answer.
        return optics::sameAngleLensMm(r.lensMm, r.from.sensor.widthMm, r.to.sensor.widthMm);
      });
    }
  }

  FormatReader fromFormats;
  FormatReader toFormats;
};

// Must be a constant expression, as it is a template argument of the command below.
constexpr auto convertTable = commandTable(convertInfo, convertRows, convertLines);

}  // namespace

std::unique_ptr<Command> makeConvertCommand() {
  return std::make_unique<TabledCommand<Convert, convertTable>>();
}

}  // namespace cli
