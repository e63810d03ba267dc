#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_dump.hpp"

using console::Screen;
using testing_support::rowText;

namespace {

// Writes "row N" lines from the top until the given row has been written.
void fillRows(Screen& screen, int rows) {
  for (int row = 1; row <= rows; ++row) {
    screen.write("row " + std::to_string(row));
    screen.lineEnd();
  }
}

}  // namespace

TEST(Screen, WritingAdvancesAndLineEndsGoToColumnOne) {
  Screen screen;
  screen.write("abc");
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 4);
  screen.lineEnd();
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.cursorColumn(), 1);
  screen.moveCursor(5, 78);
  screen.write("wxyz");  // wraps after column 80
  EXPECT_EQ(rowText(screen, 5), std::string(77, ' ') + "wxy");
  EXPECT_EQ(rowText(screen, 6), "z");
}

TEST(Screen, ALineEndOnRow24ScrollsOnlyWhenSomethingFollows) {
  Screen screen;
  fillRows(screen, 24);
  // The line end on row 24 leaves the cursor there with nothing moved yet.
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_TRUE(screen.cursor().scrollDue);
  EXPECT_EQ(rowText(screen, 1), "row 1");
  EXPECT_EQ(rowText(screen, 24), "row 24");

  screen.write("next");
  EXPECT_EQ(rowText(screen, 1), "row 2");
  EXPECT_EQ(rowText(screen, 23), "row 24");
  EXPECT_EQ(rowText(screen, 24), "next");
}

TEST(Screen, BlankLinesAfterRow24ScrollOneLineEach) {
  Screen screen;
  fillRows(screen, 24);
  screen.lineEnd();  // a blank line is something written: one scroll
  screen.lineEnd();  // and another
  EXPECT_EQ(rowText(screen, 1), "row 3");
  EXPECT_EQ(rowText(screen, 22), "row 24");
  EXPECT_EQ(rowText(screen, 23), "");
  EXPECT_TRUE(screen.cursor().scrollDue);
}

TEST(Screen, Row25NeverScrolls) {
  Screen screen;
  screen.moveCursor(25, 1);
  screen.write("bottom");
  screen.lineEnd();
  screen.write("again");
  EXPECT_EQ(rowText(screen, 25), "againm");
  EXPECT_EQ(rowText(screen, 24), "");
  screen.moveCursor(1, 1);
  fillRows(screen, 24);
  screen.write("x");  // rows 1 to 24 scroll, row 25 stays
  EXPECT_EQ(rowText(screen, 25), "againm");
}

TEST(Screen, AnExplicitMoveCancelsADueScroll) {
  Screen screen;
  fillRows(screen, 24);
  screen.moveCursor(10, 5);
  screen.write("here");
  EXPECT_EQ(rowText(screen, 1), "row 1");
  EXPECT_EQ(rowText(screen, 10), "row here");
}

TEST(Screen, ClearKeepsTheColourAndCellsTakeTheColourWritten) {
  Screen screen;
  screen.setColour(12);
  screen.write("a");
  screen.setColour(25);
  screen.write("b");
  EXPECT_EQ(screen.at(1, 1).colour, 12);
  EXPECT_EQ(screen.at(1, 2).colour, 25);
  screen.clear();
  EXPECT_EQ(screen.colour(), 25);
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(rowText(screen, 1), "");
}

TEST(Screen, CharactersBeyondAsciiTakeOneCellAWideOneTwoAndRowsKeepTheirUtf8Text) {
  console::Screen screen;
  screen.write("café €1 😀!");
  EXPECT_EQ(screen.at(1, 4).character, U'é');
  EXPECT_EQ(screen.at(1, 6).character, U'€');
  EXPECT_EQ(screen.at(1, 9).character, U'😀');
  EXPECT_EQ(screen.at(1, 10).character, console::rightHalf);
  EXPECT_EQ(screen.at(1, 11).character, U'!');
  EXPECT_EQ(screen.cursorColumn(), 12);
  EXPECT_EQ(rowText(screen, 1), "café €1 😀!");
  EXPECT_EQ(screen.rowText(1).size(), 80u - 4 + 2 + 3 + 4);
  // Overwritten by plain text, the row is plain again.
  screen.moveCursor(1, 1);
  screen.write(std::string(11, 'x'));
  EXPECT_EQ(screen.rowText(1), std::string(11, 'x') + std::string(69, ' '));
  // Bytes that are no UTF-8 take a cell each, as the replacement character.
  screen.moveCursor(2, 1);
  screen.write("a\xFF\xC3z");
  EXPECT_EQ(screen.at(2, 2).character, U'\uFFFD');
  EXPECT_EQ(screen.at(2, 3).character, U'\uFFFD');
  EXPECT_EQ(screen.at(2, 4).character, U'z');
}

// A wide character keeps the columns after it where a terminal shows them.
TEST(Screen, WideCharactersTakeTwoColumnsAndNeverHalfOfOne) {
  console::Screen screen;
  screen.moveCursor(2, 77);
  screen.write("漢字");
  EXPECT_EQ(screen.at(2, 77).character, U'漢');
  EXPECT_EQ(screen.at(2, 78).character, console::rightHalf);
  EXPECT_EQ(screen.at(2, 79).character, U'字');
  EXPECT_EQ(screen.at(2, 80).character, console::rightHalf);
  EXPECT_EQ(screen.cursorRow(), 3);
  EXPECT_EQ(screen.cursorColumn(), 1);
  // No room at the last column: it takes that cell alone.
  screen.moveCursor(3, 80);
  screen.write("字");
  EXPECT_EQ(screen.at(3, 80).character, U'字');
  EXPECT_EQ(screen.cursorRow(), 4);
  // Writing over either half blanks the other.
  screen.moveCursor(2, 77);
  screen.write("a");
  screen.moveCursor(2, 80);
  screen.write("b");
  EXPECT_EQ(rowText(screen, 2), std::string(76, ' ') + "a  b");
  // Over a wide character, another wide one a column on.
  screen.moveCursor(5, 1);
  screen.write("漢字");
  screen.moveCursor(5, 2);
  screen.write("語");
  EXPECT_EQ(rowText(screen, 5), " 語");
}

TEST(Screen, ScrollingCarriesRowsBeyondAsciiUp) {
  console::Screen screen;
  screen.moveCursor(24, 1);
  screen.write("día");
  screen.lineEnd();
  screen.write("x");
  EXPECT_EQ(rowText(screen, 23), "día");
  EXPECT_EQ(rowText(screen, 24), "x");
  EXPECT_EQ(screen.at(23, 2).character, U'í');
}
