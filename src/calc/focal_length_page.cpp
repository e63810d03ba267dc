/*
 * Runs the focal length calculator from introduction to result. It collects the format, the
 * distance and one side of the object, has optics::focalLengthCase propose a lens, and leaves that
 * lens in the desk's context for the result page. The distance has to be asked before the object
 * size, because askDistance sets the unit word that the size question shows. Quitting at the
 * introduction returns to the main menu before a question is asked.
 */
#include <array>
#include <string>
#include <string_view>

#include "calc/calculator_pages.hpp"
#include "calc/field_result_page.hpp"
#include "calc/image_format.hpp"
#include "calc/introduction_page.hpp"
#include "calc/questions.hpp"
#include "console/key_choice.hpp"
#include "optics/calculator_cases.hpp"
#include "optics/focal_length.hpp"
#include "optics/image_format.hpp"
#include "optics/sensor_format.hpp"
#include "optics/units.hpp"

namespace calc {

namespace {

// What the calculator works out, and from what.
constexpr std::array<console::BoxText, 6> purpose{{
    {},
    {"This program calculates the focal length of a lens (in mm)", 12},
    {"when given the following :", 12},
    {"a:  the distance to the object", 25},
    {"and   b:  either the height or width of the object", 19},
    {},
}};
constexpr std::array<console::BoxText, 6> lensSizes{{
    {},
    {"Lens sizes range from 2.8mm to 180mm", 12},
    {},
    {},
    {},
    {},
}};
constexpr auto introductionBox = console::stackedLines(purpose, everyFormatSupported, lensSizes);
// The parts have 6, 4 and 6 lines, which makes the 16 checked here. Adding or removing a line
// stops the build until the count is changed too.
static_assert(introductionBox.size() == 16 && console::fitsBetween(introductionBox));
constexpr Introduction introduction{.boxLines = introductionBox, .hintRow = 17, .pollPauseSeconds = 0.1};

enum class KnownSide { Width, Height };
constexpr std::array<console::KeyChoice<KnownSide>, 2> knownSideKeys{{
    {'w', KnownSide::Width},
    {'h', KnownSide::Height},
}};

KnownSide askKnownSide(console::Console& console) {
  console.clearScreen();
  console.setColour(console::Cyan);
  console.writeLine();
  console.writeLine();
  console.writeLine("            Do you know (W)idth or (H)eight of object ");
  return console::waitForChoice(console, knownSideKeys);
}

// Asked again two lines lower, below the question that is still on screen.
float askObjectSize(console::Console& console, KnownSide side, std::string_view unit) {
  const std::string question = std::string("            Enter ") +
                               (side == KnownSide::Width ? "width" : "height") +
                               " of object to be viewed in " + std::string(unit);
  console.setColour(console::LightBlue);
  for (;;) {
    console.writeLine();
    console.writeLine();
    const float size = console.askNumber(question);
    // Zero, a negative number and NaN all fail this test, so the caller gets a size above 0.
    if (size > 0) return size;
  }
}

}  // namespace

Next runFocalLengthCalculator(Desk& desk) {
  console::Console& console = desk.console;
  if (!showIntroduction(console, introduction)) return Next::MainMenu;
  const optics::ImageFormat& format = selectImageFormat(console, desk.context);
  console.clearScreen();
  askDistance(desk);
  const KnownSide side = askKnownSide(console);
  const float objectSize = askObjectSize(console, side, desk.context.unitWord);
  const float objectMm = optics::lengthToMillimetres(objectSize, desk.units);

  // Carries the answer over to the formula's own type. Width must stay paired with width, or the
  // lens would be worked out for the other side.
  const optics::FramedSide framed =
      side == KnownSide::Width ? optics::FramedSide::Width : optics::FramedSide::Height;
  // Replaces the lens of an earlier calculation. showFieldResult is handed only the desk, so the
  // lens must be in the context before that call.
  desk.context.lensMm = optics::focalLengthCase(format.standardLensesMm, optics::classicSensor(format),
                                                framed, desk.context.distanceMm, objectMm, desk.units)
                            .proposal.lensMm;
  return showFieldResult(desk, FieldResult::FocalLength);
}

}  // namespace calc
