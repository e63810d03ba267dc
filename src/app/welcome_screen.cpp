#include <array>
#include <string>

#include "app/box.hpp"
#include "app/maker.hpp"
#include "app/pages.hpp"

namespace app {

namespace {

// Rows 4 to 20 of the disclaimer box, which is wider than the standard one.
constexpr std::array<BoxText, 17> disclaimer{{
    {},
    {"Welcome to CCTV Teleoptimetrics II", 26},
    {welcomeNoticeLine, 23},
    {},
    {},
    {makerDisclaimerLine, 10},
    {"person(s) responsible for this fine software product DO NOT", 10},
    {"IN ANY WAY ACCEPT ANY LIABILITY incurred through the use of", 10},
    {"this or any other software product.", 10},
    {},
    {"Any final decisions regarding lens selection will remain at the", 10},
    {"sole descretion of the user.   This software product is only", 10},
    {"intended to serve as a general guide to lens selection.", 10},
    {},
    {},
    {},
    {},
}};
constexpr BoxFrame disclaimerFrame{3, 79};
static_assert(fitsBetween(disclaimer, disclaimerFrame));

}  // namespace

bool showWelcomeScreen(console::Console& console) {
  console.clearScreen();
  console.setColour(9);
  console.writeLine();
  console.writeLine();
  drawBox(console, disclaimer, disclaimerFrame);
  console.moveCursor(19, 20);
  console.setColour(3);
  console.writeLine("Enter (Q) to quit or Spacebar to acknowledge");

  for (;;) {
    const console::KeyCode key = console.waitKey();
    if (key.isLetter('q')) return false;
    if (key.is(' ')) return true;
  }
}

}  // namespace app
