#include "console/screen.hpp"

#include <algorithm>

#include "console/utf8.hpp"

namespace console {

void Screen::clear() {
  cells_.fill(Cell{U' ', static_cast<std::uint8_t>(colour_)});
  for (RowText& row : text_) {
    row.bytes.fill(' ');
    row.length = screenColumns;
    row.ascii = true;
  }
  cursor_ = CursorState{};
  ++version_;
}

void Screen::setColour(int colour) { colour_ = std::clamp(colour, 0, 31); }

void Screen::moveCursor(int row, int column) {
  cursor_ = CursorState{std::clamp(row, 1, screenRows), std::clamp(column, 1, screenColumns), false};
  ++version_;
}

void Screen::write(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // Page texts are ASCII: they take the short way.
    if (byte < 0x80) {
      ++at;
      writeCharacter(byte);
    } else {
      writeCharacter(nextCharacter(text, at));
    }
  }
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

void Screen::writeCharacter(char32_t c) {
  if (c >= 0x80 && columnWidth(c) == 2 && cursor_.column < screenColumns) {
    writeCell(c);
    writeCell(rightHalf);
    return;
  }
  writeCell(c);
}

void Screen::writeCell(char32_t c) {
  if (cursor_.scrollDue) {
    scrollUp();
    cursor_.scrollDue = false;
  }
  const std::size_t i = index(cursor_.row, cursor_.column);
  // Half a wide character is none: the other half becomes a blank.
  if (cells_[i].character == rightHalf && cursor_.column > 1) cells_[i - 1].character = U' ';
  if (cursor_.column < screenColumns && cells_[i + 1].character == rightHalf) cells_[i + 1].character = U' ';
  cells_[i] = Cell{c, static_cast<std::uint8_t>(colour_)};
  RowText& text = text_[static_cast<std::size_t>(cursor_.row - 1)];
  if (text.ascii && c < 0x80) {
    text.bytes[static_cast<std::size_t>(cursor_.column - 1)] = static_cast<char>(c);
  } else {
    retext(cursor_.row);
  }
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
            Cell{U' ', static_cast<std::uint8_t>(colour_)});
  std::copy(text_.begin() + 1, text_.begin() + scrollingRows, text_.begin());
  retext(scrollingRows);
  cursor_.scrollDue = false;
  ++scrolls_;
}

void Screen::retext(int row) {
  RowText& text = text_[static_cast<std::size_t>(row - 1)];
  std::size_t length = 0;
  text.ascii = true;
  for (int column = 1; column <= screenColumns; ++column) {
    const char32_t c = at(row, column).character;
    text.ascii = text.ascii && c < 0x80;
    for (char byte : encodeCharacter(c)) text.bytes[length++] = byte;
  }
  text.length = static_cast<std::uint16_t>(length);
}

std::string_view Screen::rowText(int row) const {
  const RowText& text = text_[static_cast<std::size_t>(std::clamp(row, 1, screenRows) - 1)];
  return std::string_view(text.bytes.data(), text.length);
}

}  // namespace console
