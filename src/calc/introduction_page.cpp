#include "calc/introduction_page.hpp"

namespace calc {

void drawIntroductionBox(console::Console& console, std::span<const std::string_view> boxLines) {
  console.clearScreen();
  console.setColour(9);
  console.writeLine();
  console.writeLine();
  console.writeLine(boxBorder);
  console.setColour(11);
  for (std::string_view line : boxLines) console.writeLine(line);
  console.setColour(9);
  console.writeLine(boxBorder);
}

IntroductionChoice introductionChoice(const console::KeyCode& key) {
  if (key.isLetter('q')) return IntroductionChoice::Quit;
  if (key.is(' ')) return IntroductionChoice::Continue;
  return IntroductionChoice::Nothing;
}

bool introductionContinues(console::Console& console, double pollPauseSeconds) {
  for (;;) {
    switch (introductionChoice(console.waitKey(pollPauseSeconds))) {
      case IntroductionChoice::Continue: return true;
      case IntroductionChoice::Quit: return false;
      case IntroductionChoice::Nothing: break;
    }
  }
}

}  // namespace calc
