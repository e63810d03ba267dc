/*
 * Shows two fixed pages one after the other, each drawn from a constexpr table and left by Space.
 * A table entry holds a row's text and its start column, and an empty entry gives a row with
 * nothing but the bars. Neither page yields an answer, so control runs straight through both and
 * back to the caller.
 */
#include <array>
#include <string_view>

#include "app/maker_texts.hpp"
#include "app/pages.hpp"
#include "console/box_page.hpp"
#include "console/key_choice.hpp"

namespace app {

namespace {

using console::BoxFrame;
using console::BoxText;

// Rows 4 to 19 of the first information page, inside the standard box.
constexpr std::array<BoxText, 16> aboutTheSystem{{
    {},
    {"Camvigilantor PLUS is a video switching system for CCTV that turns an", 7},
    {"ordinary personal computer into a complete surveillance and control", 7},
    {"centre. Its control cards fit inside the computer itself.", 7},
    {},
    {"Everything is operated from our own Camvigilantor software: cameras", 7},
    {"are called up to monitors from the keyboard, sequences and alarm", 7},
    {"responses are set up on screen, and every event is logged to disk.", 7},
    {},
    {"The system grows with the site. Start with a single master card and", 7},
    {"add cards for more cameras, for pan, tilt and zoom control, and for", 7},
    {"alarm inputs and relay outputs as they are needed. Ask your local", 7},
    {"CCTV dealer, or call us, for a demonstration.", 7},
    {},
    {},
    {makerNumbersLine, 5},
}};

// Rows 4 to 19 of the second information page, in its wider box.
constexpr std::array<BoxText, 16> partsOfTheSystem{{
    {"Camvigilantor PLUS is made up of the following parts :", 10},
    {},
    {"CVP-100  Master Switching Card: 16 camera inputs, 4 monitor outputs", 6},
    {"         and the link to the controlling computer.", 6},
    {"CVP-116  Slave Switching Card: 16 more camera inputs on each card,", 6},
    {"         up to 7 slave cards for 128 cameras in all.", 6},
    {},
    {"CVP-300  Pan, Tilt and Zoom Receiver: one at each moving camera,", 6},
    {"         driven from the master card over a single twisted pair.", 6},
    {},
    {"CVP-500  Alarm and Relay Frame: 32 alarm inputs and 16 relay outputs", 6},
    {"         that call up cameras, start recorders and sound sirens.", 6},
    {},
    {"CVP-900  Camvigilantor PLUS control software for IBM compatible PCs.", 6},
    {},
    {makerNumbersLine, 5},
}};

// The parts list is one column wider on the left than the standard box.
constexpr BoxFrame partsFrame{3, 77};

// A row that touches or crosses a bar stops the build. The numbers line, 69 characters from column
// 5, ends in column 73, well before the bar at 77. Row counts are not checked: an entry removed
// from a table of 16 leaves an empty row at the bottom, not a shorter box.
static_assert(console::fitsBetween(aboutTheSystem));
static_assert(console::fitsBetween(partsOfTheSystem, partsFrame));

// Neither page goes back to the menu on its own: only Space moves on.
constexpr double pollPauseSeconds = 0.1;

void showAboutTheSystem(console::Console& console) {
  // The empty braces ask for the default frame; the last braces hold the prompt with its row and
  // column.
  console::drawBoxedPage(console, aboutTheSystem, {}, {"Press Spacebar to continue", 23, 27});
  console::waitForSpace(console, pollPauseSeconds);
}

void showPartsOfTheSystem(console::Console& console) {
  // This must be the same frame that the assertion above checked the table against, or that check
  // says nothing about the page drawn.
  console::drawBoxedPage(console, partsOfTheSystem, partsFrame, {"Press Spacebar to Continue", 23, 27});
  console::waitForSpace(console, pollPauseSeconds);
}

}  // namespace

void showInformation(console::Console& console) {
  // Both boxes use rows 4 to 19, so the first page's wait has to end before the second page is
  // drawn.
  showAboutTheSystem(console);
  showPartsOfTheSystem(console);
}

}  // namespace app
