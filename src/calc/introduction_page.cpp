#include "calc/introduction_page.hpp"

#include "console/key_choice.hpp"

namespace calc {

bool showIntroduction(console::Console& console, std::span<const console::BoxText> boxLines, int hintRow,
                      double pollPauseSeconds) {
  console::drawBoxedPage(console, boxLines, introductionFrame,
                         {.text = introductionHint, .row = hintRow, .column = 18, .endsLine = true});
  return console::waitForChoice(console, console::continueOrQuit, pollPauseSeconds);
}

}  // namespace calc
