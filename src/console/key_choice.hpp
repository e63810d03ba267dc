#pragma once

#include <array>
#include <cstddef>

#include "console/console.hpp"
#include "console/key_code.hpp"

namespace console {

// Letters are taken in either case unless a page says otherwise; any other
// key has one form only.
enum class Case { Either, Exact };

// One key a page offers and what it stands for.
template <typename Outcome>
struct KeyChoice {
  char key = 0;
  Outcome outcome{};
  Case match = Case::Either;

  constexpr bool takes(const KeyCode& code) const {
    return code.is(key) || (match == Case::Either && code.isLetter(key));
  }
};

// A single-key wait: after the page's pause before each poll, the first
// choice in the table's order that takes the key wins. Every other key, or
// none, is ignored without a trace.
template <typename Outcome, std::size_t count>
Outcome waitForChoice(Console& console, const std::array<KeyChoice<Outcome>, count>& choices,
                      double pollPauseSeconds = 0.0) {
  for (;;) {
    const KeyCode key = console.waitKey(pollPauseSeconds);
    for (const KeyChoice<Outcome>& choice : choices) {
      if (choice.takes(key)) return choice.outcome;
    }
  }
}

// Waits until Space is pressed; every other key is ignored.
void waitForSpace(Console& console, double pollPauseSeconds = 0.0);

// Space goes on (true), Q in either case goes back (false): the keys of the
// introductions, the welcome screen and the first help page.
inline constexpr std::array<KeyChoice<bool>, 2> continueOrQuit{{{'q', false}, {' ', true}}};

}  // namespace console
