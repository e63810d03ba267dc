/*
 * Joins the program's arguments into one string and looks that string up whole in a fixed table of
 * start options.
 */
#include "app/command_tail.hpp"

#include <array>

namespace app {

namespace {

struct Option {
  std::string_view text;
  StartOptions options;
};

constexpr auto imperial = optics::UnitsMode::Imperial;
constexpr auto metric = optics::UnitsMode::Metric;

// Matching is exact, so mixed case such as "/m/T" finds nothing, nor do two arguments "/m" and
// "/t", which join to "/m /t".
const std::array<Option, 10> options{{
    {"/m", {metric, false}},
    {"/M", {metric, false}},
    {"/i", {imperial, false}},
    {"/I", {imperial, false}},
    {"/t", {std::nullopt, true}},
    {"/T", {std::nullopt, true}},
    {"/m/t", {metric, true}},
    {"/M/T", {metric, true}},
    {"/i/t", {imperial, true}},
    {"/I/T", {imperial, true}},
}};

}  // namespace

std::string commandTail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  // With no argument, or blanks alone, the search gives npos and the whole tail is erased.
  // Trailing blanks stay, so "/m " matches no option.
  tail.erase(0, tail.find_first_not_of(' ') == std::string::npos ? tail.size() : tail.find_first_not_of(' '));
  return tail;
}

StartOptions readStartOptions(std::string_view tail) {
  for (const Option& option : options) {
    if (option.text == tail) return option.options;
  }
  return {};
}

}  // namespace app
