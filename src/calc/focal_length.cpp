/*
 * Finds a lens that frames an object of known width or height at a given distance. The questions
 * fill the context with format and distance, the object's size is turned into millimetres, and the
 * proposed lens is written back to the context. From there showResult works as for the field of
 * view: it computes the field of that lens, prints it, records it and waits for a follow-on key.
 * The distance has to be asked before the object size, whose question names the unit.
 */
#include "optics/focal_length.hpp"

#include <array>
#include <string>
#include <string_view>

#include "calc/calculators.hpp"
#include "calc/field_of_view.hpp"
#include "calc/image_format.hpp"
#include "calc/introduction_page.hpp"
#include "calc/questions.hpp"
#include "calc/result_follow_on.hpp"
#include "format/result_lines.hpp"
#include "format/template.hpp"
#include "optics/image_format.hpp"

namespace calc {

namespace {

constexpr std::array<std::string_view, 16> introductionBox{
    emptyBoxLine,
    "   |       This program calculates the focal length of a lens (in mm)       |",
    "   |       when given the following :                                       |",
    "   |                    a:  the distance to the object                      |",
    "   |              and   b:  either the height or width of the object        |",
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
    emptyBoxLine,
};
// Holds each line of the text above to the box format when the code is built.
static_assert(areBoxLines(introductionBox));

// Says which side of the object was measured, and so which side of the sensor it is compared with.
enum class KnownSide { Width, Height };

// A false result ends the calculator at the menu with the context untouched.
bool showIntroduction(console::Console& console) {
  drawIntroductionBox(console, introductionBox);
  console.moveCursor(17, 18);
  console.setColour(3);
  console.writeLine(introductionHint);
  return introductionContinues(console, 0.1);
}

// There is no default side: keys other than w and h are ignored and the wait goes on.
KnownSide askKnownSide(console::Console& console) {
  console.clearScreen();
  console.setColour(3);
  console.writeLine();
  console.writeLine();
  console.writeLine("            Do you know (W)idth or (H)eight of object ");
  for (;;) {
    const console::KeyCode key = console.waitKey();
    if (key.isLetter('w')) return KnownSide::Width;
    if (key.isLetter('h')) return KnownSide::Height;
  }
}

// Asked again two lines lower, below the question that is still on screen.
float askObjectSize(console::Console& console, KnownSide side, std::string_view unit) {
  // The literals need a std::string to start the joining, and the view is turned into a string
  // because operator+ does not join the two types.
  const std::string question = std::string("            Enter ") +
                               (side == KnownSide::Width ? "width" : "height") +
                               " of object to be viewed in " + std::string(unit);
  console.setColour(9);
  for (;;) {
    console.writeLine();
    console.writeLine();
    const float size = console.askNumber(question);
    // Zero and negative sizes are refused, since a length to be framed must be positive. Typing 0,
    // then -2, then 6 writes the question three times and returns 6.
    if (size > 0) return size;
  }
}

Next showResult(Desk& desk) {
  console::Console& console = desk.console;
  const CalculationContext& c = desk.context;
  // The area shown is worked back from the proposed lens, so it need not equal the size the
  // operator typed.
  storeFieldOfView(desk);
  const std::string_view unit = c.unitWord;

  console.clearScreen();
  console.writeLine();
  console.writeLine();
  console.setColour(3);
  console.writePieces(format::fillTemplate(format::proposedLensLine, {c.lensMm}));
  console.writeLine();
  console.writeLine();
  console.setColour(11);
  console.writePieces(format::fillTemplate(format::lensAtDistanceLine, {c.lensMm, c.distance, unit}));
  console.writeLine();
  console.writePieces(format::fillTemplate(
      format::proposedAreaLine,
      {c.fieldWidth, unit, format::areaWideWord, c.fieldHeight, unit, format::areaHighWord}));
  console.writeLine();
  console.setColour(9);
  // Placed before the wait for a key, so the result reaches the chart whichever follow-on is
  // chosen.
  desk.chart.recordCalculation(c.formatInches, c.lensMm, c.distance, c.fieldWidth, c.fieldHeight, c.unitWord);
  console.writeLine();
  console.writeLine("           (D)epth of Field is available  ");
  console.writeLine("           (M)onitor View is available ");
  console.setColour(12);
  console.writeLine();
  console.writeLine("           Hit Spacebar to continue ");

  return followOnFromFieldResult(desk);
}

}  // namespace

Next runFocalLengthCalculator(Desk& desk) {
  console::Console& console = desk.console;
  if (!showIntroduction(console)) return Next::MainMenu;
  // The returned format is used further down for its sensor sides and standard lenses; the context
  // is passed so that later pages can find the same format.
  const optics::ImageFormat& format = selectImageFormat(console, desk.context);
  console.clearScreen();
  askDistance(desk);
  const KnownSide side = askKnownSide(console);
  const float objectSize = askObjectSize(console, side, desk.context.unitWord);
  // The size was typed in the operator's unit; it must match the millimetres of the sensor and
  // distance before the three are combined.
  const float objectMm = optics::lengthToMillimetres(objectSize, desk.units);

  // Like is compared with like: a known width uses the sensor width and a known height the sensor
  // height. Mixing them would frame the wrong side.
  const float sensorMm = side == KnownSide::Width ? format.sensorWidthMm : format.sensorHeightMm;
  // Stored in the context rather than passed on, because showResult and the follow-on pages read
  // the lens from there.
  desk.context.lensMm =
      optics::proposeLens(format.standardLensesMm, desk.context.distanceMm, sensorMm, objectMm).lensMm;
  return showResult(desk);
}

}  // namespace calc
