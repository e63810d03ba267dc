/*
 * Asks for the distance and the lens size, repeating each question on a cleared page until the
 * answer is in range. The distance goes into the desk's context with its unit word and its value
 * in millimetres, whereas the lens size is only returned, so the caller has to store it.
 */
#include "calc/questions.hpp"

#include <string>

#include "optics/units.hpp"

namespace calc {

namespace {

constexpr std::string_view distanceQuestion = "            Enter distance to object to be viewed in ";
constexpr std::string_view lensQuestion = "             Enter lens size (in mm)";
constexpr float smallestLensMm = 1;
constexpr float largestLensMm = 400;

}  // namespace

void askDistance(Desk& desk) {
  CalculationContext& context = desk.context;
  context.unitWord = optics::unitWord(desk.units);
  const std::string question = std::string(distanceQuestion) + context.unitWord;
  // Starting at 0 makes the loop ask at least once.
  float distance = 0;
  while (distance <= 0) {
    desk.console.setColour(console::LightGreen);
    desk.console.clearScreen();
    desk.console.writeLine();
    desk.console.writeLine();
    distance = desk.console.askNumber(question);
  }
  context.distance = distance;
  context.distanceMm = optics::lengthToMillimetres(distance, desk.units);
}

float askLensMm(console::Console& console) {
  for (;;) {
    console.clearScreen();
    console.setColour(console::LightBlue);
    console.writeLine();
    console.writeLine();
    const float lensMm = console.askNumber(lensQuestion);
    if (lensMm >= smallestLensMm && lensMm <= largestLensMm) return lensMm;
  }
}

}  // namespace calc
