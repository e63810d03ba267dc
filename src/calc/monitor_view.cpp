#include <string>
#include <string_view>

#include "calc/calculators.hpp"
#include "calc/monitor.hpp"
#include "console/key_choice.hpp"
#include "format/number_text.hpp"
#include "format/template.hpp"
#include "optics/monitor.hpp"

namespace calc {

namespace {

constexpr std::string_view viewLine = "  When using a ####.## mm Lens at a distance of ####.## & ";
constexpr std::string_view biggerLine =
    "  an average height person would be ##.## times bigger than the screen";
constexpr std::string_view percentLine = "  In other words we see ###.## percent of this person's height";
constexpr std::string_view inchesLine =
    "  a 6 foot tall person would appear approximately ###.## Inches tall";
constexpr std::string_view centimetresLine =
    "  a 1.82 m tall person would appear approximately ###.## cm tall";

}  // namespace

void runMonitorView(Desk& desk) {
  console::Console& console = desk.console;
  const CalculationContext& c = desk.context;

  console.clearScreen();
  console.writeLine();
  console.setColour(11);
  console.writeLine();
  console.writeLine("    Select Monitor size ");
  console.setColour(9);
  console.writeLine();
  for (std::string_view line : monitorLines) console.writeLine(line);
  console.writeLine();
  console.setColour(11);
  const optics::Monitor& monitor = chooseMonitor(console);
  const optics::MonitorView view = optics::monitorView(c.fieldHeight, monitor.pictureHeightCm, desk.units);

  console.writePieces(format::fillTemplate(viewLine, {c.lensMm, c.distance, std::string_view(c.unitWord)}));
  if (!view.personFits) {
    console.writePieces(format::fillTemplate(biggerLine, {view.timesBigger}));
    console.writePieces(format::fillTemplate(percentLine, {view.percentSeen}));
  } else {
    if (desk.units == optics::UnitsMode::Imperial) {
      console.writePieces(format::fillTemplate(inchesLine, {view.personOnScreenInches}));
    } else {
      console.writePieces(format::fillTemplate(centimetresLine, {view.personOnScreenCm}));
    }
    console.writeLine("  on a" + format::plainNumberText(monitor.monitorInches) + " Inch monitor");
  }
  console.writeLine();
  console.setColour(9);
  console.writeLine();
  console.writeLine("  Hit Spacebar to continue ");
  console::waitForSpace(console);
}

}  // namespace calc
