#include "console/screen.hpp"

#include <algorithm>

namespace console {

void Screen::clear() {
  cells_.fill(Cell{' ', static_cast<std::uint8_t>(colour_)});
  text_.fill(' ');
  cursor_ = CursorState{};
  ++version_;
}

void Screen::setColour(int colour) { colour_ = std::clamp(colour, 0, 31); }

void Screen::moveCursor(int row, int column) {
  cursor_ = CursorState{std::clamp(row, 1, screenRows), std::clamp(column, 1, screenColumns), false};
  ++version_;
}

void Screen::write(std::string_view text) {
  for (char c : text) writeCharacter(c);
  ++version_;
}

void Screen::lineEnd() {
  // A line end that follows a line end on row 24 is something written: the
  // due scroll happens, and the new line end is due again.
  if (cursor_.scrollDue) scrollUp();
  cursor_.column = 1;
  if (cursor_.row == scrollingRows) {
    cursor_.scrollDue = true;
  } else if (cursor_.row < scrollingRows) {
    ++cursor_.row;
  }
  // On row 25 a line end only returns to column 1: that row never scrolls.
  ++version_;
}

void Screen::writeCharacter(char c) {
  if (cursor_.scrollDue) {
    scrollUp();
    cursor_.scrollDue = false;
  }
  const std::size_t i = index(cursor_.row, cursor_.column);
  cells_[i] = Cell{c, static_cast<std::uint8_t>(colour_)};
  text_[i] = c;
  if (cursor_.column < screenColumns) {
    ++cursor_.column;
  } else if (cursor_.row == screenRows) {
    cursor_.column = 1;  // the last row wraps onto itself rather than scroll
  } else {
    lineEnd();
  }
}

void Screen::scrollUp() {
  const auto rowLength = static_cast<std::ptrdiff_t>(screenColumns);
  const auto scrolled = static_cast<std::ptrdiff_t>(scrollingRows) * rowLength;
  std::copy(cells_.begin() + rowLength, cells_.begin() + scrolled, cells_.begin());
  std::fill(cells_.begin() + scrolled - rowLength, cells_.begin() + scrolled,
            Cell{' ', static_cast<std::uint8_t>(colour_)});
  std::copy(text_.begin() + rowLength, text_.begin() + scrolled, text_.begin());
  std::fill(text_.begin() + scrolled - rowLength, text_.begin() + scrolled, ' ');
  cursor_.scrollDue = false;
  ++scrolls_;
}

std::string_view Screen::rowText(int row) const {
  return std::string_view(text_.data() + index(std::clamp(row, 1, screenRows), 1), screenColumns);
}

}  // namespace console
