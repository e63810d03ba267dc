#include "app/pages.hpp"

namespace app {

optics::UnitsMode askUnits(console::Console& console) {
  console.setColour(9);
  console.clearScreen();
  console.writeLine();
  console.writeLine();
  console.writeLine("            Enter (I)mperial or (M)etric to select units");
  for (;;) {
    const console::KeyCode key = console.waitKey(0.2);
    if (key.isLetter('i')) return optics::UnitsMode::Imperial;
    if (key.isLetter('m')) return optics::UnitsMode::Metric;
  }
}

}  // namespace app
