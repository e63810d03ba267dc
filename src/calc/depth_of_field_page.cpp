/*
 * Takes the operator from the introduction through format, distance, lens and F-stop to the range
 * in focus. The first three answers are kept in the desk's context, which other calculators share,
 * so a follow-on entry can begin at the F-stop. The stop itself is not kept there but handed from
 * askFStop to the formula and to showResult. The Next value returned tells the dispatch loop which
 * page follows.
 */
#include <array>
#include <optional>
#include <string_view>

#include "calc/calculator_pages.hpp"
#include "calc/image_format.hpp"
#include "calc/introduction_page.hpp"
#include "calc/questions.hpp"
#include "console/key_choice.hpp"
#include "format/result_lines.hpp"
#include "format/template.hpp"
#include "optics/calculator_cases.hpp"
#include "optics/depth_of_field.hpp"
#include "optics/image_format.hpp"

namespace calc {

namespace {

// What the calculator works out, and from what.
constexpr std::array<console::BoxText, 10> purpose{{
    {},
    {"When a lens is focussed on an object, other objects which", 12},
    {"are in front of and behind the object are also in focus.", 12},
    {"This region of focus is called the 'Depth of Field'.", 12},
    {"This program calculates the depth of field of a lens", 12},
    {"when given the following :", 12},
    {"a:  the distance to the object", 25},
    {"and   b:  the lens size (focal length)", 19},
    {"and   c:  the F-Stop of the lens", 19},
    {},
}};
constexpr std::array<console::BoxText, 5> lensSizes{{
    {},
    {"Lens sizes range from 2.8mm to 180mm", 12},
    {},
    {},
    {},
}};
constexpr auto introductionBox = console::stackedLines(purpose, everyFormatSupported, lensSizes);
// Pins the box at 19 lines: purpose gives 10 and lensSizes 5, which leaves 4 for
// everyFormatSupported. A different total stops the build.
static_assert(introductionBox.size() == 19 && console::fitsBetween(introductionBox));
constexpr Introduction introduction{.boxLines = introductionBox, .hintRow = 21, .pollPauseSeconds = 0.1};

// The two usual stops, or none for a stop the operator types.
constexpr std::array<console::KeyChoice<std::optional<float>>, 3> fStopKeys{{
    {'a', 1.4f},
    {'b', 1.8f},
    {'c', std::nullopt},
}};

constexpr std::array<console::KeyChoice<Next>, 2> resultKeys{{
    {'f', Next::FieldOfViewStep},
    {' ', Next::MainMenu},
}};

float askFStop(console::Console& console) {
  console.clearScreen();
  console.setColour(console::Cyan);
  console.writeLine();
  console.writeLine();
  console.writeLine("            Select the lens F-Stop:");
  console.writeLine();
  console.setColour(console::LightCyan);
  console.writeLine("            (a)  f/1.4 ");
  console.writeLine("            (b)  f/1.8  ");
  console.writeLine("            (c)  Select your own value for F-Stop");
  console.writeLine();
  console.setColour(console::LightBlue);
  console.writeText("            Enter Choice :");
  // The condition tests whether the optional holds a value, not the number in it. Key a gives 1.4
  // and returns here; key c gives nullopt and goes on to the typed value.
  if (const std::optional<float> fStop = console::waitForChoice(console, fStopKeys)) return *fStop;
  console.writeLine();
  console.writeLine();
  console.setColour(console::Cyan);
  // Any value is taken; one that divides by zero fails in the formulas.
  return console.askNumber("            Enter F-Stop Value");
}

// Lens, distance and unit word are read from the context, while the stop and the limits come as
// arguments because the context has no place for them.
Next showResult(Desk& desk, float fStop, const optics::DepthOfField& depth) {
  console::Console& console = desk.console;
  const CalculationContext& c = desk.context;
  // A view into the context's string, so unitWord must not change while this page still uses it.
  const std::string_view unit = c.unitWord;

  console.clearScreen();
  console.setColour(console::LightCyan);
  console.writeLine();
  console.writeLine();
  console.writePieces(format::fillTemplate(format::focusLine, {c.lensMm, c.distance, unit}));
  console.writeLine();
  console.writePieces(format::fillTemplate(format::nearLimitLine, {fStop, depth.nearLimit, unit}));
  console.writeLine();
  // A range that reaches infinity has no far limit to print, so a fixed line takes its place.
  if (depth.reachesInfinity()) {
    console.writeLine(format::infinityLine);
  } else {
    console.writePieces(format::fillTemplate(format::farLimitLine, {depth.farLimit, unit}));
  }
  console.setColour(console::LightBlue);
  console.writeLine();
  console.writeLine("      (F)ield of View is available");
  console.setColour(console::LightRed);
  console.writeLine();
  console.writeLine("      Hit Spacebar to continue ");
  return console::waitForChoice(console, resultKeys);
}

}  // namespace

// Entry::FollowOn skips every question but the F-stop and relies on the format key, distance and
// lens already in the context.
Next runDepthOfFieldCalculator(Desk& desk, Entry entry) {
  console::Console& console = desk.console;
  if (entry == Entry::Menu) {
    // Leaving the introduction returns before any question is asked, so the previous calculation
    // stays in the context.
    if (!showIntroduction(console, introduction)) return Next::MainMenu;
    selectImageFormat(console, desk.context, FormatPage::DepthOfField);
    askDistance(desk);
    desk.context.lensMm = askLensMm(console);
  }
  const float fStop = askFStop(console);
  const CalculationContext& c = desk.context;
  const float circleOfConfusionMm = optics::imageFormat(c.formatKey).circleOfConfusionMm;
  // The formula takes the distance in millimetres; the result page prints c.distance, the same
  // distance in the operator's unit.
  const optics::DepthOfField depth =
      optics::depthOfFieldCase(c.lensMm, fStop, circleOfConfusionMm, c.distanceMm, desk.units).depth;
  return showResult(desk, fStop, depth);
}

}  // namespace calc
