/*
 * Lists the monitors and turns the pressed key straight into the matching entry of
 * optics::monitors, which the caller receives by reference.
 */
#include "calc/monitor.hpp"

#include <array>
#include <string_view>

#include "console/key_choice.hpp"

namespace calc {

namespace {

constexpr std::array<std::string_view, 3> monitorLines{
    "    (a) 9 Inch Monitor",
    "    (b) 12 Inch Monitor",
    "    (c) 13 Inch Monitor",
};

// Each key must point at the monitor that its line in monitorLines names, since nothing else ties
// the texts to the table.
constexpr std::array<console::KeyChoice<const optics::Monitor*>, 3> monitorKeys{{
    {'a', &optics::monitors[0]},
    {'b', &optics::monitors[1]},
    {'c', &optics::monitors[2]},
}};

}  // namespace

const optics::Monitor& chooseMonitor(console::Console& console, int listColour) {
  console.writeLine("    Select Monitor size ");
  console.setColour(listColour);
  console.writeLine();
  for (std::string_view line : monitorLines) console.writeLine(line);
  console.writeLine();
  console.setColour(console::LightCyan);
  return *console::waitForChoice(console, monitorKeys);
}

}  // namespace calc
