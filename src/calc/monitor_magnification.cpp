#include "calc/monitor_magnification.hpp"

#include <cmath>
#include <string_view>

#include "calc/calculators.hpp"
#include "calc/monitor.hpp"
#include "calc/stored.hpp"
#include "format/template.hpp"

namespace calc {

namespace {

constexpr double millimetresPerMonitorInch = 25.4;
constexpr std::string_view magnificationLine = "  Magnification is ###.### times using a ## Inch monitor";

}  // namespace

float magnification(float monitorInches, float fieldWidthMm, float fieldHeightMm) {
  const float monitorDiagonalMm = stored(millimetresPerMonitorInch * monitorInches);
  const double width = fieldWidthMm;
  const double height = fieldHeightMm;
  const float fieldDiagonalMm = stored(std::pow(width * width + height * height, 0.5));
  return stored(double{monitorDiagonalMm} / fieldDiagonalMm);
}

void runMonitorMagnification(Desk& desk) {
  console::Console& console = desk.console;
  const CalculationContext& c = desk.context;

  console.clearScreen();
  console.writeLine();
  console.setColour(11);
  console.writeLine();
  console.writeLine("Magnification is calculated by measuring the field of view");
  console.writeLine("and the monitor size. The ratio of monitor / field of view");
  console.writeLine("is the magnification factor.");
  console.setColour(9);
  console.writeLine();
  console.writeLine("    Select Monitor size ");
  console.setColour(12);
  console.writeLine();
  for (std::string_view line : monitorLines) console.writeLine(line);
  console.writeLine();
  console.setColour(11);
  const Monitor& monitor = chooseMonitor(console);
  const float times = magnification(monitor.monitorInches, c.lastFieldWidthMm, c.lastFieldHeightMm);

  console.writeLine();
  console.writeLine();
  console.writePieces(format::fillTemplate(magnificationLine, {times, monitor.monitorInches}));
  console.writeLine();
  console.writeLine("           Hit Spacebar to continue ");
  while (!console.waitKey().is(' ')) {
  }
}

}  // namespace calc
