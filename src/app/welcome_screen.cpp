#include <array>
#include <string>

#include "app/box.hpp"
#include "app/maker.hpp"
#include "app/pages.hpp"

namespace app {

namespace {

struct BoxText {
  std::string_view text;
  int column;
};

// Rows 4 to 20 of the disclaimer box; the maker's line is filled in below.
constexpr std::array<BoxText, 17> disclaimer{{
    {},
    {"Welcome to CCTV Teleoptimetrics II", 26},
    {welcomeNoticeLine, 23},
    {},
    {},
    {},  // the maker's name and the rest of its sentence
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
constexpr int makerRow = 5;

}  // namespace

bool showWelcomeScreen(console::Console& console) {
  const std::string makerSentence = std::string(makerName) + " and/or it's employees and/or the";
  console.clearScreen();
  console.setColour(9);
  console.writeLine();
  console.writeLine();
  console.writeLine(boxBorder(4, 78));
  console.setColour(11);
  for (std::size_t i = 0; i < disclaimer.size(); ++i) {
    const BoxText line = i == makerRow ? BoxText{makerSentence, 10} : disclaimer[i];
    console.writeLine(boxLine(line.text, line.column, 3, 79));
  }
  console.setColour(9);
  console.writeLine(boxBorder(4, 78));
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
