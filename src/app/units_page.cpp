/*
 * Asks for the units on a cleared screen and returns the UnitsMode that the key table pairs with
 * the key; the table has no entry for leaving without a choice.
 */
#include <array>

#include "app/pages.hpp"
#include "console/key_choice.hpp"
#include "optics/units.hpp"

namespace app {

namespace {

constexpr std::array<console::KeyChoice<optics::UnitsMode>, 2> unitsKeys{{
    {'i', optics::UnitsMode::Imperial},
    {'m', optics::UnitsMode::Metric},
}};

}  // namespace

optics::UnitsMode askUnits(console::Console& console) {
  console.setColour(console::LightBlue);
  console.clearScreen();
  console.writeLine();
  console.writeLine();
  console.writeLine("            Enter (I)mperial or (M)etric to select units");
  return console::waitForChoice(console, unitsKeys, 0.2);
}

}  // namespace app
