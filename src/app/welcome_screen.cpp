/*
 * Shows the disclaimer in its own wide box and waits for the operator to acknowledge it or quit.
 * The bool returned decides whether the run goes on to the units page or ends.
 */
#include <array>

#include "app/maker_texts.hpp"
#include "app/pages.hpp"
#include "console/box_page.hpp"
#include "console/key_choice.hpp"

namespace app {

namespace {

using console::BoxFrame;
using console::BoxText;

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
// Stops the build when an edited text no longer stands between the bars. The longest one, \"Any
// final decisions\", has 63 characters from column 10 and so ends in column 72, short of the bar
// at 79.
static_assert(console::fitsBetween(disclaimer, disclaimerFrame));

}  // namespace

bool showWelcomeScreen(console::Console& console) {
  console::drawBoxedPage(
      console, disclaimer, disclaimerFrame,
      {.text = "Enter (Q) to quit or Spacebar to acknowledge", .row = 19, .column = 20, .endsLine = true});
  return console::waitForChoice(console, console::continueOrQuit);
}

}  // namespace app
