#pragma once

#include "console/console.hpp"
#include "optics/monitor.hpp"

namespace calc {

// The monitor choice of the monitor pages: "Select Monitor size" in the
// current colour, the three monitors between empty lines in the list's
// colour, then a wait for a, b or c in either case (nothing is echoed). The
// page goes on below in colour 11.
const optics::Monitor& chooseMonitor(console::Console& console, int listColour);

}  // namespace calc
