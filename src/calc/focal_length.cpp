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
#include "console/key_choice.hpp"
#include "format/template.hpp"
#include "optics/image_format.hpp"

namespace calc {

namespace {

constexpr auto introductionBox =
    console::stackedLines(std::array<console::BoxText, 6>{{
                              {},
                              {"This program calculates the focal length of a lens (in mm)", 12},
                              {"when given the following :", 12},
                              {"a:  the distance to the object", 25},
                              {"and   b:  either the height or width of the object", 19},
                              {},
                          }},
                          everyFormatSupported,
                          std::array<console::BoxText, 6>{{
                              {},
                              {"Lens sizes range from 2.8mm to 180mm", 12},
                              {},
                              {},
                              {},
                              {},
                          }});
static_assert(introductionBox.size() == 16 && console::fitsBetween(introductionBox));

constexpr std::string_view proposedLensLine = "           The lens should have a focal length of ###.# mm";
constexpr std::string_view lensLine = "           A ###.# mm lens at #####.## & will see";
constexpr std::string_view areaLine = "           an area #####.### & & by #####.### & &";

enum class KnownSide { Width, Height };
constexpr std::array<console::KeyChoice<KnownSide>, 2> knownSideKeys{{
    {'w', KnownSide::Width},
    {'h', KnownSide::Height},
}};

KnownSide askKnownSide(console::Console& console) {
  console.clearScreen();
  console.setColour(3);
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
  console.setColour(9);
  for (;;) {
    console.writeLine();
    console.writeLine();
    const float size = console.askNumber(question);
    if (size > 0) return size;
  }
}

Next showResult(Desk& desk) {
  console::Console& console = desk.console;
  const CalculationContext& c = desk.context;
  storeFieldOfView(desk);
  const std::string_view unit = c.unitWord;

  console.clearScreen();
  console.writeLine();
  console.writeLine();
  console.setColour(3);
  console.writePieces(format::fillTemplate(proposedLensLine, {c.lensMm}));
  console.writeLine();
  console.writeLine();
  console.setColour(11);
  console.writePieces(format::fillTemplate(lensLine, {c.lensMm, c.distance, unit}));
  console.writeLine();
  console.writePieces(format::fillTemplate(areaLine, {c.fieldWidth, unit, std::string_view(" wide"),
                                                      c.fieldHeight, unit, std::string_view(" high")}));
  console.writeLine();
  console.setColour(9);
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
  if (!showIntroduction(console, introductionBox, 17, 0.1)) return Next::MainMenu;
  const optics::ImageFormat& format = selectImageFormat(console, desk.context);
  console.clearScreen();
  askDistance(desk);
  const KnownSide side = askKnownSide(console);
  const float objectSize = askObjectSize(console, side, desk.context.unitWord);
  const float objectMm = optics::lengthToMillimetres(objectSize, desk.units);

  const float sensorMm = side == KnownSide::Width ? format.sensorWidthMm : format.sensorHeightMm;
  desk.context.lensMm =
      optics::proposeLens(format.standardLensesMm, desk.context.distanceMm, sensorMm, objectMm).lensMm;
  return showResult(desk);
}

}  // namespace calc
