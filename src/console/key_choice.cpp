/*
 * Builds the wait for Space from single-key waits, repeating the poll pause before each.
 */
#include "console/key_choice.hpp"

namespace console {

void waitForSpace(Console& console, double pollPauseSeconds) {
  while (!console.waitKey(pollPauseSeconds).is(' ')) {
  }
}

}  // namespace console
