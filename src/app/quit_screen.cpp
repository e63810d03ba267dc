/*
 * Writes the closing page in three stages with a pause after the first two, going down the screen
 * without clearing it in between. Positions come from counting lines, not from moving the cursor,
 * so a line added or removed shifts all that follows.
 */
#include <string>
#include <string_view>

#include "app/maker_texts.hpp"
#include "app/pages.hpp"

namespace app {

namespace {

constexpr std::string_view dealerCredit =
    "    Teleoptimetrics II has been brought to you by your local CCTV dealer and";
constexpr std::string_view manufacturerOf = " are also the manufacturers of the";
constexpr std::string_view systemName = "Camvigilantor PLUS";
constexpr std::string_view systemDescription = "PC based Video Switching and Control System for CCTV";

// The count must not be negative: the cast would make it a huge size and the string constructor
// would throw.
std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

}  // namespace

// No key is read here: whatever the operator types meanwhile stays unread.
void showQuitScreen(console::Console& console) {
  console.clearScreen();
  console.setColour(console::LightCyan);
  console.writeLine();
  console.writeLine();
  console.writeLine(dealerCredit);
  console.writeLine();
  console.writeLine(blanks(29) + std::string(makerName));
  console.writeLine();
  console.pause(1.5);

  // Six rows are written so far; these five blank ones put the next text on row 12.
  for (int row = 7; row <= 11; ++row) console.writeLine();
  // The second text begins with its own blank, which separates it from the name: 17 + 22 + 34
  // characters end in column 73.
  console.writeLine(blanks(17) + std::string(makerName) + std::string(manufacturerOf));
  console.writeLine();
  console.setColour(console::blinking(console::LightBlue));
  console.writeLine(blanks(31) + std::string(systemName));
  console.setColour(console::LightCyan);
  console.writeLine();
  console.writeLine(blanks(18) + std::string(systemDescription));
  console.pause(1.5);

  console.setColour(console::LightMagenta);
  for (int row = 17; row <= 20; ++row) console.writeLine();
  console.writeLine(blanks(16) + std::string(makerContactLine));
  console.writeLine(blanks(29) + std::string(makerTollFreeLine));
  // The last blank line leaves the cursor at row 24, column 1, where the
  // operator's prompt will come back.
  console.writeLine();
}

}  // namespace app
