#include <string_view>

#include "calc/calculators.hpp"
#include "calc/monitor.hpp"
#include "format/result_lines.hpp"
#include "format/template.hpp"
#include "optics/monitor.hpp"

namespace calc {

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
  const optics::Monitor& monitor = chooseMonitor(console);
  const float times =
      optics::magnification(monitor.monitorInches, c.lastFieldWidthMm, c.lastFieldHeightMm).magnification;

  console.writeLine();
  console.writeLine();
  console.writePieces(format::fillTemplate(format::magnificationLine, {times, monitor.monitorInches}));
  console.writeLine();
  console.writeLine("           Hit Spacebar to continue ");
  while (!console.waitKey().is(' ')) {
  }
}

}  // namespace calc
