#include "calc/field_of_view.hpp"

#include <array>
#include <string_view>

#include "calc/calculators.hpp"
#include "calc/image_format.hpp"
#include "calc/introduction_page.hpp"
#include "calc/questions.hpp"
#include "calc/result_follow_on.hpp"
#include "format/template.hpp"
#include "optics/field_of_view.hpp"
#include "optics/image_format.hpp"

namespace calc {

namespace {

constexpr auto introductionBox =
    console::stackedLines(std::array<console::BoxText, 6>{{
                              {},
                              {"This program calculates the field of view of a lens", 12},
                              {"when given the following :", 12},
                              {"a:  the distance to the object", 25},
                              {"and   b:  the lens size being used (in mm)", 19},
                              {},
                          }},
                          everyFormatSupported,
                          std::array<console::BoxText, 6>{{
                              {},
                              {"Lens sizes should range from 2.8mm to 180mm", 12},
                              {},
                              {},
                              {},
                              {},
                          }});
static_assert(introductionBox.size() == 16 && console::fitsBetween(introductionBox));

constexpr std::string_view lensLine = "           A ###.# mm lens at #####.## & will see";
constexpr std::string_view areaLine = "           an area #####.### & wide by #####.### & high";

Next showResult(Desk& desk) {
  console::Console& console = desk.console;
  const CalculationContext& c = desk.context;
  storeFieldOfView(desk);
  const std::string_view unit = c.unitWord;

  console.clearScreen();
  console.writeLine();
  console.writeLine();
  console.setColour(11);
  console.writePieces(format::fillTemplate(lensLine, {c.lensMm, c.distance, unit}));
  console.writeLine();
  console.writePieces(format::fillTemplate(areaLine, {c.fieldWidth, unit, c.fieldHeight, unit}));
  console.writeLine();
  console.setColour(9);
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

void storeFieldOfView(Desk& desk) {
  CalculationContext& c = desk.context;
  const optics::ImageFormat& format = optics::imageFormat(c.formatKey);
  const optics::FieldOfView field =
      optics::fieldOfView(format.sensorWidthMm, format.sensorHeightMm, c.distanceMm, c.lensMm, desk.units);
  c.fieldWidth = field.width;
  c.fieldHeight = field.height;
}

Next runFieldOfViewCalculator(Desk& desk, Entry entry) {
  if (entry == Entry::Menu) {
    if (!showIntroduction(desk.console, introductionBox, 17, 0.1)) return Next::MainMenu;
    selectImageFormat(desk.console, desk.context);
    askDistance(desk);
    desk.context.lensMm = askLensMm(desk.console);
  }
  return showResult(desk);
}

}  // namespace calc
