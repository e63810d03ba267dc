/*
 * Shows how a person would appear on a chosen monitor, from the field height, lens and distance
 * that the desk's context holds. The page only reads the context, so a calculation has to fill it
 * beforehand for the figures to mean anything. It asks for the monitor, works out the view once,
 * prints it in one of two forms and waits for Space.
 */
#include <string>
#include <string_view>

#include "calc/calculator_pages.hpp"
#include "calc/monitor.hpp"
#include "console/key_choice.hpp"
#include "format/number_text.hpp"
#include "format/result_lines.hpp"
#include "format/template.hpp"
#include "optics/monitor.hpp"
#include "optics/units.hpp"

namespace calc {

void runMonitorView(Desk& desk) {
  console::Console& console = desk.console;
  const CalculationContext& c = desk.context;

  console.clearScreen();
  console.writeLine();
  console.setColour(console::LightCyan);
  console.writeLine();
  const optics::Monitor& monitor = chooseMonitor(console, console::LightBlue);
  const optics::MonitorView view = optics::monitorView(c.fieldHeight, monitor.pictureHeightCm, desk.units);

  console.writePieces(
      format::fillTemplate(format::monitorViewLine, {c.lensMm, c.distance, std::string_view(c.unitWord)}));
  // A person who does not fit gets the enlargement and the percentage seen. One who fits gets a
  // height on screen in the desk's units, followed by the monitor size.
  if (!view.personFits) {
    console.writePieces(format::fillTemplate(format::timesBiggerLine, {view.timesBigger}));
    console.writePieces(format::fillTemplate(format::percentSeenLine, {view.percentSeen}));
  } else {
    if (desk.units == optics::UnitsMode::Imperial) {
      console.writePieces(format::fillTemplate(format::personInchesLine, {view.personOnScreenInches}));
    } else {
      console.writePieces(format::fillTemplate(format::personCentimetresLine, {view.personOnScreenCm}));
    }
    console.writeLine(std::string(format::monitorSizeBefore) +
                      format::plainNumberText(monitor.monitorInches) + std::string(format::monitorSizeAfter));
  }
  console.writeLine();
  console.setColour(console::LightBlue);
  console.writeLine();
  console.writeLine("  Hit Spacebar to continue ");
  console::waitForSpace(console);
}

}  // namespace calc
