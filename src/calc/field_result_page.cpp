/*
 * Computes the field of view from the shared context, shows it, records it in the chart and asks
 * where to go next. The focal length and field of view calculators share this page, and the
 * FieldResult argument selects the wording. Format, distance, lens and unit word must be in the
 * context before the call.
 */
#include "calc/field_result_page.hpp"

#include <array>
#include <string_view>

#include "console/key_choice.hpp"
#include "format/result_lines.hpp"
#include "format/template.hpp"
#include "optics/calculator_cases.hpp"
#include "optics/field_of_view.hpp"
#include "optics/image_format.hpp"
#include "optics/sensor_format.hpp"

namespace calc {

namespace {

constexpr std::array<console::KeyChoice<Next>, 3> followOnKeys{{
    {'d', Next::DepthOfFieldStep},
    {'m', Next::MonitorView},
    {' ', Next::MainMenu},
}};

// Overwrites only the two field sizes in the context, which the page and the chart entry then
// read.
void storeFieldOfView(Desk& desk) {
  CalculationContext& c = desk.context;
  const optics::ImageFormat& format = optics::imageFormat(c.formatKey);
  const optics::FieldOfView field =
      optics::fieldOfViewCase(optics::classicSensor(format), c.distanceMm, c.lensMm, desk.units).field;
  c.fieldWidth = field.width;
  c.fieldHeight = field.height;
}

}  // namespace

Next showFieldResult(Desk& desk, FieldResult page) {
  console::Console& console = desk.console;
  // A reference, not a copy, so the sizes that storeFieldOfView writes next are visible through
  // it.
  const CalculationContext& c = desk.context;
  storeFieldOfView(desk);
  const std::string_view unit = c.unitWord;
  const bool focalLength = page == FieldResult::FocalLength;

  console.clearScreen();
  console.writeLine();
  console.writeLine();
  if (focalLength) {
    console.setColour(console::Cyan);
    console.writePieces(format::fillTemplate(format::proposedLensLine, {c.lensMm}));
    console.writeLine();
    console.writeLine();
  }
  console.setColour(console::LightCyan);
  console.writePieces(format::fillTemplate(format::lensAtDistanceLine, {c.lensMm, c.distance, unit}));
  console.writeLine();
  if (focalLength) {
    // The values fill the template in order, so this line takes six, with a word after each size,
    // where the plain area line takes four.
    console.writePieces(format::fillTemplate(
        format::proposedAreaLine,
        {c.fieldWidth, unit, format::areaWideWord, c.fieldHeight, unit, format::areaHighWord}));
  } else {
    console.writePieces(format::fillTemplate(format::areaLine, {c.fieldWidth, unit, c.fieldHeight, unit}));
  }
  console.writeLine();
  console.setColour(console::LightBlue);
  // Recorded before any key is read, whatever key leaves the page.
  desk.chart.recordCalculation({.formatInches = c.formatInches,
                                .lensMm = c.lensMm,
                                .distance = c.distance,
                                .fieldWidth = c.fieldWidth,
                                .fieldHeight = c.fieldHeight,
                                .unitWord = c.unitWord});
  console.writeLine();
  // The focal length page has two blanks after this hint.
  console.writeLine(focalLength ? "           (D)epth of Field is available  "
                                : "           (D)epth of Field is available");
  console.writeLine("           (M)onitor View is available ");
  console.setColour(console::LightRed);
  console.writeLine();
  console.writeLine("           Hit Spacebar to continue ");

  const Next next = console::waitForChoice(console, followOnKeys);
  // Going on to depth of field leaves the remembered field as it was; the monitor view and the
  // main menu get this result's field remembered first.
  if (next != Next::DepthOfFieldStep) rememberLastFieldOfView(desk.context, desk.units);
  return next;
}

}  // namespace calc
