#pragma once

#include <array>
#include <string_view>

#include "console/console.hpp"
#include "optics/monitor.hpp"

namespace calc {

inline constexpr std::array<std::string_view, 3> monitorLines{
    "    (a) 9 Inch Monitor",
    "    (b) 12 Inch Monitor",
    "    (c) 13 Inch Monitor",
};

// Waits for a, b or c in either case; nothing is echoed.
const optics::Monitor& chooseMonitor(console::Console& console);

}  // namespace calc
