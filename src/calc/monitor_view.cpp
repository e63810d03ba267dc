#include "calc/monitor_view.hpp"

#include <string>
#include <string_view>

#include "calc/calculators.hpp"
#include "calc/stored.hpp"
#include "format/number_text.hpp"
#include "format/template.hpp"

namespace calc {

namespace {

constexpr double personHeightFeet = 6;
constexpr double personHeightMetres = 1.8288;
constexpr double centimetresPerInch = 2.54;

constexpr std::string_view viewLine = "  When using a ####.## mm Lens at a distance of ####.## & ";
constexpr std::string_view biggerLine =
    "  an average height person would be ##.## times bigger than the screen";
constexpr std::string_view percentLine = "  In other words we see ###.## percent of this person's height";
constexpr std::string_view inchesLine =
    "  a 6 foot tall person would appear approximately ###.## Inches tall";
constexpr std::string_view centimetresLine =
    "  a 1.82 m tall person would appear approximately ###.## cm tall";

}  // namespace

MonitorView monitorView(float fieldHeight, const Monitor& monitor, UnitsMode units) {
  MonitorView view{};
  const double personHeight = units == UnitsMode::Imperial ? personHeightFeet : personHeightMetres;
  view.fieldInPersons = stored(fieldHeight / personHeight);
  view.personOnScreenCm = stored(double{monitor.pictureHeightCm} / view.fieldInPersons);
  view.timesBigger = stored(double{view.personOnScreenCm} / monitor.pictureHeightCm);
  view.percentSeen = stored(100 * (double{monitor.pictureHeightCm} / view.personOnScreenCm));
  if (units == UnitsMode::Imperial)
    view.personOnScreenInches = stored(view.personOnScreenCm / centimetresPerInch);
  view.personFits = !(monitor.pictureHeightCm < view.personOnScreenCm);
  return view;
}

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
  const Monitor& monitor = chooseMonitor(console);
  const MonitorView view = monitorView(c.fieldHeight, monitor, desk.units);

  console.writePieces(format::fillTemplate(viewLine, {c.lensMm, c.distance, std::string_view(c.unitWord)}));
  if (!view.personFits) {
    console.writePieces(format::fillTemplate(biggerLine, {view.timesBigger}));
    console.writePieces(format::fillTemplate(percentLine, {view.percentSeen}));
  } else {
    if (desk.units == UnitsMode::Imperial) {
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
  while (!console.waitKey().is(' ')) {
  }
}

}  // namespace calc
