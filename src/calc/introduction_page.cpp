/*
 * Shows a calculator's opening box and reduces the key that ends it to a bool, on which the
 * calculator goes on or returns.
 */
#include "calc/introduction_page.hpp"

#include "console/key_choice.hpp"

namespace calc {

bool showIntroduction(console::Console& console, const Introduction& introduction) {
  console::drawBoxedPage(
      console, introduction.boxLines, introductionFrame,
      {.text = introductionHint, .row = introduction.hintRow, .column = 18, .endsLine = true});
  return console::waitForChoice(console, console::continueOrQuit, introduction.pollPauseSeconds);
}

}  // namespace calc
