/*
 * Turns the key pressed under a field result into the next step.
 */
#include "calc/result_follow_on.hpp"

#include <array>

#include "console/key_choice.hpp"

namespace calc {

namespace {

constexpr std::array<console::KeyChoice<Next>, 3> followOnKeys{{
    {'d', Next::DepthOfFieldStep},
    {'m', Next::MonitorView},
    {' ', Next::MainMenu},
}};

}  // namespace

Next followOnFromFieldResult(Desk& desk) {
  const Next next = console::waitForChoice(desk.console, followOnKeys);
  // Done before returning, so the field is already kept when the monitor view or the menu takes
  // over.
  if (next != Next::DepthOfFieldStep) rememberLastFieldOfView(desk.context, desk.units);
  return next;
}

}  // namespace calc
