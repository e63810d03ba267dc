/*
 * Shows how much larger a monitor is than the last remembered field of view. The page asks only
 * for the monitor; the field comes from the desk's context, which it reads and never changes.
 */
#include "calc/calculator_pages.hpp"
#include "calc/monitor.hpp"
#include "console/key_choice.hpp"
#include "format/result_lines.hpp"
#include "format/template.hpp"
#include "optics/monitor.hpp"

namespace calc {

void runMonitorMagnification(Desk& desk) {
  console::Console& console = desk.console;
  const CalculationContext& c = desk.context;

  console.clearScreen();
  console.writeLine();
  console.setColour(console::LightCyan);
  console.writeLine();
  console.writeLine("Magnification is calculated by measuring the field of view");
  console.writeLine("and the monitor size. The ratio of monitor / field of view");
  console.writeLine("is the magnification factor.");
  console.setColour(console::LightBlue);
  console.writeLine();
  const optics::Monitor& monitor = chooseMonitor(console, console::LightRed);
  // The field sizes are the remembered ones in millimetres, not those of the calculation in
  // progress, so the result depends on what an earlier page kept.
  const float times =
      optics::magnification(monitor.monitorInches, c.lastFieldWidthMm, c.lastFieldHeightMm).magnification;

  console.writeLine();
  console.writeLine();
  // The factor is filled in before the monitor size; swapping them would print each in the other's
  // place.
  console.writePieces(format::fillTemplate(format::magnificationLine, {times, monitor.monitorInches}));
  console.writeLine();
  console.writeLine("           Hit Spacebar to continue ");
  console::waitForSpace(console);
}

}  // namespace calc
