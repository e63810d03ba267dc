#pragma once

#include <array>
#include <string_view>

#include "console/console.hpp"

namespace calc {

// A CCTV monitor: its nominal size and the height of its picture.
struct Monitor {
  char key;
  float monitorInches;
  float pictureHeightCm;
};

// The 13 inch monitor shows a picture no taller than the 12 inch one.
inline constexpr std::array<Monitor, 3> monitors{{
    {'a', 9.0f, 14.605f},
    {'b', 12.0f, 20.32f},
    {'c', 13.0f, 20.32f},
}};

inline constexpr std::array<std::string_view, 3> monitorLines{
    "    (a) 9 Inch Monitor",
    "    (b) 12 Inch Monitor",
    "    (c) 13 Inch Monitor",
};

// Waits for a, b or c in either case; nothing is echoed.
const Monitor& chooseMonitor(console::Console& console);

}  // namespace calc
