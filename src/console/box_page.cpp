/*
 * Builds box lines and borders as plain strings and draws them as a page in the console's model.
 * Columns count from 1 as on the screen, so each string index is one less.
 */
#include "console/box_page.hpp"

#include <stdexcept>

namespace console {

std::string boxLine(std::string_view text, int textColumn, BoxFrame frame) {
  std::string line(static_cast<std::size_t>(frame.rightBar), ' ');
  line[static_cast<std::size_t>(frame.leftBar - 1)] = '|';
  line[static_cast<std::size_t>(frame.rightBar - 1)] = '|';
  if (!text.empty()) {
    // The last character must stand before the right bar: from column 6 in the standard box 71
    // characters end in column 76 and fit, and 72 throw.
    if (textColumn <= frame.leftBar || textColumn + static_cast<int>(text.size()) > frame.rightBar) {
      throw std::logic_error("box text does not fit its box");
    }
    line.replace(static_cast<std::size_t>(textColumn - 1), text.size(), text);
  }
  return line;
}

// The standard frame gives 4 blanks and 72 dashes, in columns 5 to 76.
std::string boxBorder(BoxFrame frame) {
  return std::string(static_cast<std::size_t>(frame.leftBar), ' ') +
         std::string(static_cast<std::size_t>(frame.rightBar - frame.leftBar - 1), '-') +
         (frame.borderBlankUnderRightBar ? " " : "");
}

namespace {

// A box from the cursor down: the border in light blue, the lines in light
// cyan, the border again in light blue.
void drawBox(Console& console, std::span<const BoxText> lines, BoxFrame frame) {
  console.setColour(LightBlue);
  console.writeLine(boxBorder(frame));
  console.setColour(LightCyan);
  for (const BoxText& line : lines) console.writeLine(boxLine(line, frame));
  console.setColour(LightBlue);
  console.writeLine(boxBorder(frame));
}

}  // namespace

void drawBoxedPage(Console& console, std::span<const BoxText> lines, BoxFrame frame, const KeyHint& hint) {
  console.clearScreen();
  console.setColour(LightBlue);
  console.writeLine();
  console.writeLine();
  drawBox(console, lines, frame);
  // Placed after the box is drawn, since the hint may write over one of its lines.
  console.moveCursor(hint.row, hint.column);
  console.setColour(Cyan);
  console.writeText(hint.text);
  if (hint.endsLine) console.writeLine();
}

}  // namespace console
