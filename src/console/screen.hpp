#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/palette.hpp"

namespace console {

constexpr int screenRows = 25;
constexpr int screenColumns = 80;
// Rows 1 to 24 scroll; row 25 is reached only by an explicit cursor move.
constexpr int scrollingRows = 24;

// The cell after a wide character (see columnWidth): its right half, as on a
// terminal, so that the columns after it stay where the page put them. No
// character has this value.
constexpr char32_t rightHalf = 0x110000;

// One character a cell, beyond ASCII too: a typed line may hold any. A wide
// character takes two cells, itself and rightHalf; at the last column, where
// there is no room for it, it takes one and is shown as a stand-in.
struct Cell {
  char32_t character = U' ';
  std::uint8_t colour = LightGrey;  // 0-15 the text palette, 16-31 the same blinking
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Where the next character goes. After a line end on row 24 the cursor stays
// on row 24 with a scroll due, which happens just before the next character.
struct CursorState {
  int row = 1;
  int column = 1;
  bool scrollDue = false;
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

// The 25 x 80 text screen: the truth that every page draws into and every
// terminal presents. It never reads a terminal.
class Screen {
 public:
  Screen() { clear(); }

  void clear();
  void setColour(int colour);
  int colour() const { return colour_; }

  // Rows and columns count from 1; out-of-range values are clamped.
  void moveCursor(int row, int column);
  int cursorRow() const { return cursor_.row; }
  int cursorColumn() const { return cursor_.column; }
  const CursorState& cursor() const { return cursor_; }
  void restoreCursor(const CursorState& state) { cursor_ = state; }

  // Writes UTF-8 text, one character a cell, a wide one two. Writing over
  // half of a wide character blanks its other half.
  void write(std::string_view text);
  void lineEnd();

  const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
  // One row's characters, 80 cells of them, as UTF-8 (80 bytes while all are
  // ASCII; a right half adds nothing).
  std::string_view rowText(int row) const;

  // Counts every change, so a presenter can skip an unchanged model.
  std::uint64_t version() const { return version_; }
  // Counts the scrolls of rows 1 to 24, so a position can follow the text.
  std::uint64_t scrollCount() const { return scrolls_; }

  friend bool operator==(const Screen& a, const Screen& b) {
    return a.cells_ == b.cells_ && a.cursor_ == b.cursor_ && a.colour_ == b.colour_;
  }

 private:
  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>(row - 1) * screenColumns + static_cast<std::size_t>(column - 1);
  }
  void writeCharacter(char32_t c);
  void writeCell(char32_t c);
  void scrollUp();
  void retext(int row);

  static constexpr std::size_t cellCount = std::size_t{screenRows} * screenColumns;
  // A row's text in UTF-8: four bytes a character at most.
  struct RowText {
    std::array<char, std::size_t{screenColumns} * 4> bytes;
    std::uint16_t length;
    bool ascii;  // then byte n is column n + 1
  };
  std::array<Cell, cellCount> cells_{};
  std::array<RowText, screenRows> text_{};
  CursorState cursor_{};
  int colour_ = LightGrey;
  std::uint64_t version_ = 0;
  std::uint64_t scrolls_ = 0;
};

}  // namespace console
