#include "calc/monitor.hpp"

#include <array>

#include "console/key_choice.hpp"

namespace calc {

namespace {

constexpr std::array<console::KeyChoice<const optics::Monitor*>, 3> monitorKeys{{
    {'a', &optics::monitors[0]},
    {'b', &optics::monitors[1]},
    {'c', &optics::monitors[2]},
}};

}  // namespace

const optics::Monitor& chooseMonitor(console::Console& console) {
  return *console::waitForChoice(console, monitorKeys);
}

}  // namespace calc
