#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "optics/units.hpp"

namespace app {

struct StartOptions {
  std::optional<optics::UnitsMode> units;  // set: the main menu comes first
  bool clock = false;
};

// The arguments joined by single blanks, leading blanks removed.
std::string commandTail(int argc, const char* const* argv);

// Only ten exact texts mean anything; every other tail starts at the welcome
// screen without the clock.
StartOptions readStartOptions(std::string_view tail);

}  // namespace app
