/*
 * Runs the depth of field dialogue as a chain of console pages: introduction, format, distance,
 * lens, F-stop, result. The answers are kept in the desk's context, except for the F-stop, which
 * is asked on both ways in and handed on as a plain value. A follow-on entry starts at the F-stop,
 * so the context must already hold a format, distance and lens from another calculator. The
 * returned Next tells the caller which page follows.
 */
#include "optics/depth_of_field.hpp"

#include <array>
#include <string_view>

#include "calc/calculators.hpp"
#include "calc/image_format.hpp"
#include "calc/introduction_page.hpp"
#include "calc/questions.hpp"
#include "format/result_lines.hpp"
#include "format/template.hpp"
#include "optics/image_format.hpp"

namespace calc {

namespace {

// The size is fixed at 19: one more line fails to compile, while a dropped line leaves an empty
// view at the end of the array.
constexpr std::array<std::string_view, 19> introductionBox{
    emptyBoxLine,
    "   |       When a lens is focussed on an object, other objects which        |",
    "   |       are in front of and behind the object are also in focus.         |",
    "   |       This region of focus is called the 'Depth of Field'.             |",
    "   |       This program calculates the depth of field of a lens             |",
    "   |       when given the following :                                       |",
    "   |                    a:  the distance to the object                      |",
    "   |              and   b:  the lens size (focal length)                    |",
    "   |              and   c:  the F-Stop of the lens                          |",
    emptyBoxLine,
    "   |       This program supports 1.0 inch (12.7mm * 9.525mm) or             |",
    "   |                             2/3 inch (8.8mm * 6.6mm) or                |",
    "   |                             1/2 inch (6.4mm * 4.8mm) or                |",
    "   |                             1/3 inch (4.8mm * 3.6mm) formats.          |",
    emptyBoxLine,
    "   |       Lens sizes range from 2.8mm to 180mm                             |",
    emptyBoxLine,
    emptyBoxLine,
    emptyBoxLine,
};
static_assert(areBoxLines(introductionBox));

constexpr float fStopA = 1.4f;
constexpr float fStopB = 1.8f;

// False sends the calculator back to the menu before any question is asked. The 0.1 is the pause
// in seconds between key polls.
bool showIntroduction(console::Console& console) {
  drawIntroductionBox(console, introductionBox);
  console.moveCursor(21, 18);
  console.setColour(3);
  console.writeLine(introductionHint);
  return introductionContinues(console, 0.1);
}

// Loops until a, b or c is pressed and ignores other keys without redrawing. The first two return
// 1.4 or 1.8 at once; c moves two lines down and returns the typed number, so callers can get a
// stop outside the list.
float askFStop(console::Console& console) {
  console.clearScreen();
  console.setColour(3);
  console.writeLine();
  console.writeLine();
  console.writeLine("            Select the lens F-Stop:");
  console.writeLine();
  console.setColour(11);
  console.writeLine("            (a)  f/1.4 ");
  console.writeLine("            (b)  f/1.8  ");
  console.writeLine("            (c)  Select your own value for F-Stop");
  console.writeLine();
  console.setColour(9);
  console.writeText("            Enter Choice :");
  for (;;) {
    const console::KeyCode key = console.waitKey();
    if (key.isLetter('a')) return fStopA;
    if (key.isLetter('b')) return fStopB;
    if (key.isLetter('c')) {
      console.writeLine();
      console.writeLine();
      console.setColour(3);
      // Any value is taken; one that divides by zero fails in the formulas.
      return console.askNumber("            Enter F-Stop Value");
    }
  }
}

Next showResult(Desk& desk, float fStop, const optics::DepthOfField& depth) {
  console::Console& console = desk.console;
  const CalculationContext& c = desk.context;
  // A view into the context's own string, so unitWord must not be changed while this page is still
  // being written.
  const std::string_view unit = c.unitWord;

  console.clearScreen();
  console.setColour(11);
  console.writeLine();
  console.writeLine();
  console.writePieces(format::fillTemplate(format::focusLine, {c.lensMm, c.distance, unit}));
  console.writeLine();
  console.writePieces(format::fillTemplate(format::nearLimitLine, {fStop, depth.nearLimit, unit}));
  console.writeLine();
  // A range that reaches infinity has no far distance to print, so a fixed line takes the place of
  // the filled template.
  if (depth.reachesInfinity()) {
    console.writeLine(format::infinityLine);
  } else {
    console.writePieces(format::fillTemplate(format::farLimitLine, {depth.farLimit, unit}));
  }
  console.setColour(9);
  console.writeLine();
  console.writeLine("      (F)ield of View is available");
  console.setColour(12);
  console.writeLine();
  console.writeLine("      Hit Spacebar to continue ");

  for (;;) {
    const console::KeyCode key = console.waitKey();
    if (key.isLetter('f')) return Next::FieldOfViewStep;
    if (key.is(' ')) return Next::MainMenu;
  }
}

}  // namespace

Next runDepthOfFieldCalculator(Desk& desk, Entry entry) {
  console::Console& console = desk.console;
  // Only the menu entry asks these questions. A follow-on keeps the values of the calculation just
  // shown, and asking again would lose them.
  if (entry == Entry::Menu) {
    if (!showIntroduction(console)) return Next::MainMenu;
    selectImageFormat(console, desk.context, FormatPage::DepthOfField);
    askDistance(desk);
    desk.context.lensMm = askLensMm(console);
  }
  const float fStop = askFStop(console);
  const CalculationContext& c = desk.context;
  // The circle of confusion is looked up from the stored format key, so a follow-on uses the
  // format picked in the earlier calculator.
  const float circleOfConfusionMm = optics::imageFormat(c.formatKey).circleOfConfusionMm;
  // The formula takes the distance in millimetres; c.distance, in the operator's own unit, is only
  // for the result page.
  const optics::DepthOfField depth =
      optics::depthOfField(c.lensMm, fStop, circleOfConfusionMm, c.distanceMm, desk.units);
  return showResult(desk, fStop, depth);
}

}  // namespace calc
