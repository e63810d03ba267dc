/*
 * Converts a lens between the 1/2 inch and 2/3 inch formats: introduction, originating format,
 * lens size, then both equivalents side by side. Unlike the other calculators it works on the
 * console alone. It has no desk, so it neither reads nor changes the shared calculation, records
 * nothing in the chart and offers no follow-on page. Each answer is passed directly to the next
 * step and is gone when the function returns.
 */
#include "optics/format_conversion.hpp"

#include <array>
#include <string_view>

#include "calc/calculators.hpp"
#include "calc/introduction_page.hpp"
#include "calc/questions.hpp"
#include "format/result_lines.hpp"
#include "format/template.hpp"

namespace calc {

namespace {

constexpr std::array<std::string_view, 14> introductionBox{
    emptyBoxLine,
    "   |       This program converts between the 1/2 inch Format and the        |",
    "   |       2/3 inch Format when given                                       |",
    "   |                    a:  the originating Format size                     |",
    "   |              and   b:  the lens size being used (in mm)                |",
    emptyBoxLine,
    "   |       This program supports 2/3 inch (8.8mm * 6.6mm) or                |",
    "   |                             1/2 inch (6.4mm * 4.8mm) formats.          |",
    emptyBoxLine,
    "   |       Lens sizes should range from 3.7mm to 180mm                      |",
    emptyBoxLine,
    emptyBoxLine,
    emptyBoxLine,
    emptyBoxLine,
};
// A line that does not fit the box format fails here at compile time.
static_assert(areBoxLines(introductionBox));

// Runs its own loop around waitKey instead of using the timed polling of the other introductions.
// It returns true to go on and false to leave.
bool showIntroduction(console::Console& console) {
  drawIntroductionBox(console, introductionBox);
  for (;;) {
    // The hint is written again before every poll.
    console.moveCursor(16, 18);
    console.setColour(3);
    console.writeLine(introductionHint);
    switch (introductionChoice(console.waitKey())) {
      case IntroductionChoice::Continue: return true;
      case IntroductionChoice::Quit: return false;
      // This break leaves only the switch, so a key without meaning goes round the loop, which
      // writes the hint again and waits for another key.
      case IntroductionChoice::Nothing: break;
    }
  }
}

// Waits until a format is settled. An x is ignored without redrawing, and an Enter after it
// returns the 2/3 inch format.
optics::OriginatingFormat askOriginatingFormat(console::Console& console) {
  console.clearScreen();
  console.setColour(10);
  console.writeLine();
  console.writeLine();
  console.writeLine("      Select ORIGINAL image format (a) 1/2 inch (6.4mm * 4.8mm)");
  console.writeLine("                               or  (b) 2/3 inch (8.8mm * 6.6mm)");
  console.writeLine("      Enter selection: ( 2/3 is default )");
  for (;;) {
    const console::KeyCode key = console.waitKey();
    if (key.isLetter('a')) return optics::OriginatingFormat::HalfInch;
    // Enter counts as b, which makes good the default promised on screen. A change of default has
    // to be made in both places.
    if (key.isLetter('b') || key.is(console::KeyCode::enter)) return optics::OriginatingFormat::TwoThirdsInch;
  }
}

// Shows both lenses whichever format was the original, so it does not need to know the operator's
// choice.
void showResult(console::Console& console, const optics::EquivalentLenses& lenses) {
  console.clearScreen();
  console.writeLine();
  console.setColour(3);
  console.writeLine();
  console.writeLine("      The equivalent lenses for the different format sizes are");
  console.writeLine();
  console.setColour(9);
  console.writeLine(format::conversionHeadingLine);
  console.setColour(11);
  console.writeLine(format::conversionRuleLine);
  console.setColour(10);
  console.writeLine();
  // The 1/2 inch lens goes first and the 2/3 inch lens second; the order must follow the columns
  // of the heading above, or the values change places.
  console.writePieces(format::fillTemplate(format::equivalentLensesLine,
                                           {lenses.halfInchLensMm, lenses.twoThirdsInchLensMm}));
  console.writeLine();
  console.setColour(11);
  console.writeLine();
  console.writeLine("       Hit Spacebar to continue ");
  // The body is empty because the condition itself reads a key on each pass; keys other than Space
  // are dropped.
  while (!console.waitKey().is(' ')) {
  }
}

}  // namespace

void runFormatConversion(console::Console& console) {
  // The operator can leave only here; after this, each question waits for an answer.
  if (!showIntroduction(console)) return;
  const optics::OriginatingFormat format = askOriginatingFormat(console);
  const float lensMm = askLensMm(console);
  // The format tells the formula which of the two sizes the typed lens belongs to, so both answers
  // are needed before it can run.
  showResult(console, optics::equivalentLenses(format, lensMm));
}

}  // namespace calc
