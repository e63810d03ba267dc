/*
 * Runs the page that converts a lens between the 1/2 inch and 2/3 inch formats. Control passes
 * once through introduction, format question, lens question and result, and each step clears or
 * redraws the screen for itself. The chosen format and the typed lens travel as plain values from
 * one step to the next, so this page keeps nothing in a calculation context. The conversion itself
 * is left to optics::equivalentLenses.
 */
#include <array>
#include <string_view>

#include "calc/calculator_pages.hpp"
#include "calc/introduction_page.hpp"
#include "calc/questions.hpp"
#include "console/key_choice.hpp"
#include "format/result_lines.hpp"
#include "format/template.hpp"
#include "optics/format_conversion.hpp"

namespace calc {

namespace {

// Only two formats here, so not the other introductions' list.
constexpr std::array<console::BoxText, 14> introductionBox{{
    {},
    {"This program converts between the 1/2 inch Format and the", 12},
    {"2/3 inch Format when given", 12},
    {"a:  the originating Format size", 25},
    {"and   b:  the lens size being used (in mm)", 19},
    {},
    {"This program supports 2/3 inch (8.8mm * 6.6mm) or", 12},
    {"1/2 inch (6.4mm * 4.8mm) formats.", 34},
    {},
    {"Lens sizes should range from 3.7mm to 180mm", 12},
    {},
    {},
    {},
    {},
}};
// Checked while compiling, so a changed text or column that the box check rejects stops the build
// instead of spoiling the page.
static_assert(console::fitsBetween(introductionBox));
// Polled without a pause. Its hint is drawn once, as on the other
// introductions: nothing moves it or changes its colour while the page waits.
constexpr Introduction introduction{.boxLines = introductionBox, .hintRow = 16, .pollPauseSeconds = 0.0};

// Enter takes the default, 2/3 inch.
constexpr std::array<console::KeyChoice<optics::OriginatingFormat>, 3> originatingFormatKeys{{
    {'a', optics::OriginatingFormat::HalfInch},
    {'b', optics::OriginatingFormat::TwoThirdsInch},
    {console::KeyCode::enter, optics::OriginatingFormat::TwoThirdsInch},
}};

// Waits until one of the listed keys is pressed, so there is no invalid answer to handle. The
// default named in the prompt is plain text and has to agree with the Enter entry in
// originatingFormatKeys.
optics::OriginatingFormat askOriginatingFormat(console::Console& console) {
  console.clearScreen();
  console.setColour(console::LightGreen);
  console.writeLine();
  console.writeLine();
  console.writeLine("      Select ORIGINAL image format (a) 1/2 inch (6.4mm * 4.8mm)");
  console.writeLine("                               or  (b) 2/3 inch (8.8mm * 6.6mm)");
  console.writeLine("      Enter selection: ( 2/3 is default )");
  return console::waitForChoice(console, originatingFormatKeys);
}

void showResult(console::Console& console, const optics::EquivalentLenses& lenses) {
  console.clearScreen();
  console.writeLine();
  console.setColour(console::Cyan);
  console.writeLine();
  console.writeLine("      The equivalent lenses for the different format sizes are");
  console.writeLine();
  console.setColour(console::LightBlue);
  console.writeLine(format::conversionHeadingLine);
  console.setColour(console::LightCyan);
  console.writeLine(format::conversionRuleLine);
  console.setColour(console::LightGreen);
  console.writeLine();
  // The 1/2 inch lens goes in first and the 2/3 inch lens second, whichever of them was typed, so
  // the values stay under their own headings.
  console.writePieces(format::fillTemplate(format::equivalentLensesLine,
                                           {lenses.halfInchLensMm, lenses.twoThirdsInchLensMm}));
  console.writeLine();
  console.setColour(console::LightCyan);
  console.writeLine();
  console.writeLine("       Hit Spacebar to continue ");
  console::waitForSpace(console);
}

}  // namespace

void runFormatConversion(console::Console& console) {
  // Q leaves here, before any question has been asked.
  if (!showIntroduction(console, introduction)) return;
  const optics::OriginatingFormat format = askOriginatingFormat(console);
  // The range in the introduction is only advice: askLensMm accepts 1 to 400 mm, so lenses outside
  // 3.7 to 180 mm reach the conversion too.
  const float lensMm = askLensMm(console);
  showResult(console, optics::equivalentLenses(format, lensMm));
}

}  // namespace calc
