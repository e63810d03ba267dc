/*
 * Asks for format, distance and lens, works out the width and height seen at that distance, then
 * shows and records them. The context carries everything between the steps: the questions fill it,
 * storeFieldOfView adds the field, and showResult prints from it. The focal length calculator uses
 * storeFieldOfView too, once it has set a lens. A follow-on entry goes straight to the result and
 * relies on the values already stored.
 */
#include "calc/field_of_view.hpp"

#include <array>
#include <string_view>

#include "calc/calculators.hpp"
#include "calc/image_format.hpp"
#include "calc/introduction_page.hpp"
#include "calc/questions.hpp"
#include "calc/result_follow_on.hpp"
#include "format/result_lines.hpp"
#include "format/template.hpp"
#include "optics/field_of_view.hpp"
#include "optics/image_format.hpp"

namespace calc {

namespace {

constexpr std::array<std::string_view, 16> introductionBox{
    emptyBoxLine,
    "   |       This program calculates the field of view of a lens              |",
    "   |       when given the following :                                       |",
    "   |                    a:  the distance to the object                      |",
    "   |              and   b:  the lens size being used (in mm)                |",
    emptyBoxLine,
    "   |       This program supports 1.0 inch (12.7mm * 9.525mm) or             |",
    "   |                             2/3 inch (8.8mm * 6.6mm) or                |",
    "   |                             1/2 inch (6.4mm * 4.8mm) or                |",
    "   |                             1/3 inch (4.8mm * 3.6mm) formats.          |",
    emptyBoxLine,
    "   |       Lens sizes should range from 2.8mm to 180mm                      |",
    emptyBoxLine,
    emptyBoxLine,
    emptyBoxLine,
    emptyBoxLine,
};
// Checked at compile time, so a line that breaks the box format stops the build rather than
// spoiling the drawn frame.
static_assert(areBoxLines(introductionBox));

// Returns false when the operator does not go on, which the caller turns into a return to the main
// menu.
bool showIntroduction(console::Console& console) {
  drawIntroductionBox(console, introductionBox);
  console.moveCursor(17, 18);
  console.setColour(3);
  console.writeLine(introductionHint);
  return introductionContinues(console, 0.1);
}

Next showResult(Desk& desk) {
  console::Console& console = desk.console;
  const CalculationContext& c = desk.context;
  // Must come before the page is written: c refers to the same context, and without this call it
  // would still show the field of an earlier calculation.
  storeFieldOfView(desk);
  const std::string_view unit = c.unitWord;

  console.clearScreen();
  console.writeLine();
  console.writeLine();
  console.setColour(11);
  console.writePieces(format::fillTemplate(format::lensAtDistanceLine, {c.lensMm, c.distance, unit}));
  console.writeLine();
  console.writePieces(format::fillTemplate(format::areaLine, {c.fieldWidth, unit, c.fieldHeight, unit}));
  console.writeLine();
  console.setColour(9);
  // Recorded before a key is read, so the chart gets the result whichever key leaves the page.
  // Coming back here from the depth of field records it again.
  desk.chart.recordCalculation(c.formatInches, c.lensMm, c.distance, c.fieldWidth, c.fieldHeight, c.unitWord);
  console.writeLine();
  console.writeLine("           (D)epth of Field is available");
  console.writeLine("           (M)onitor View is available ");
  console.setColour(12);
  console.writeLine();
  console.writeLine("           Hit Spacebar to continue ");

  return followOnFromFieldResult(desk);
}

}  // namespace

// Needs formatKey, distanceMm and lensMm to be set. The sensor size is looked up from the key on
// each call, and the result overwrites the previous field in the context.
void storeFieldOfView(Desk& desk) {
  CalculationContext& c = desk.context;
  const optics::ImageFormat& format = optics::imageFormat(c.formatKey);
  // Distance and lens go in as millimetres, while the units mode is passed so that the field can
  // be printed with the context's unit word.
  const optics::FieldOfView field =
      optics::fieldOfView(format.sensorWidthMm, format.sensorHeightMm, c.distanceMm, c.lensMm, desk.units);
  c.fieldWidth = field.width;
  c.fieldHeight = field.height;
}

Next runFieldOfViewCalculator(Desk& desk, Entry entry) {
  if (entry == Entry::Menu) {
    if (!showIntroduction(desk.console)) return Next::MainMenu;
    selectImageFormat(desk.console, desk.context);
    askDistance(desk);
    desk.context.lensMm = askLensMm(desk.console);
  }
  // Both entries end here. After a follow-on the field is computed again from the stored distance
  // and lens, not taken from the last result.
  return showResult(desk);
}

}  // namespace calc
