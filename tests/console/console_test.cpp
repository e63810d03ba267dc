/*
 * Runs a Console on a scripted terminal whose clock is virtual, so the pauses and idle times below
 * pass without real waiting. A test first queues keys and idle periods, then makes the blocking
 * call that consumes them, and last looks at the returned answer, the cursor and the screen. Keys
 * must be queued before the call, because a wait on an exhausted script ends in ProgramEnd.
 * console.screen() is the console's own picture, while terminal.presented() is what was handed to
 * the terminal. Rows and columns count from 1, so substr(69, 8) on row 1 reads the clock in
 * columns 70 to 77.
 */
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "console/failure.hpp"
#include "support/screen_dump.hpp"
#include "support/scripted_terminal.hpp"

using console::Console;
using console::KeyCode;
using console::ScriptedTerminal;
using namespace std::chrono_literals;
using testing_support::rowText;

namespace {

// The terminal is declared first because the console is built on it: members are constructed in
// this order and destroyed in reverse.
struct ConsoleTest : ::testing::Test {
  ScriptedTerminal terminal;
  Console console{terminal};
};

}  // namespace

TEST_F(ConsoleTest, AskNumberEchoesEditsAndEndsTheLine) {
  // Backspace removes the x, and 5 makes 125. Left also deletes, leaving 12, then 7 makes 127; F1
  // adds nothing.
  terminal.type("12x").press(KeyCode::character(KeyCode::backspace)).type("5");
  terminal.press(KeyCode::extended(KeyCode::Left)).type("7").press(KeyCode::extended(KeyCode::F1));
  terminal.type("\r");
  console.moveCursor(3, 1);
  EXPECT_EQ(console.askNumber("Distance"), 127.0F);
  EXPECT_EQ(rowText(terminal.presented(), 3), "Distance? 127");
  EXPECT_EQ(console.cursorRow(), 4);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ConsoleTest, EscClearsTheLineSoEnterGivesZero) {
  terminal.type("123").press(KeyCode::character(KeyCode::escape)).type("\r");
  EXPECT_EQ(console.askNumber("Q"), 0.0F);
  EXPECT_EQ(rowText(console.screen(), 1), "Q?");
}

TEST_F(ConsoleTest, TheLineTakesAt255Characters) {
  // The line is full after 255 ones, so the three nines are refused, but Enter must still be taken
  // or the call would never return.
  terminal.type(std::string(255, '1') + "999\r");
  console.askText("");
  // 2 for "? " plus 255 typed: the 256th and later keys left no trace.
  int written = 0;
  for (int row = 1; row <= 25; ++row) written += static_cast<int>(rowText(console.screen(), row).size());
  EXPECT_EQ(written, 2 + 255);
  // The 257 cells fill rows 1 to 3 (240) and 17 columns of row 4, so column 18 is the first that
  // must be blank.
  EXPECT_EQ(console.screen().at(4, 18).character, ' ');
}

TEST_F(ConsoleTest, ANumberBeyondTheFloatRangeFailsAfterEnter) {
  // A float reaches only about 3.4e38. The text itself is acceptable while it is typed; the
  // failure comes from converting the finished line.
  terminal.type("1e40\r");
  EXPECT_THROW(console.askNumber("Q"), console::EntryFailure);
}

TEST_F(ConsoleTest, AskTextTakesTheAnswer) {
  // Leading blanks are dropped and the comma ends the answer, so the x after it is lost.
  // Backslashes are ordinary characters.
  terminal.type("  c:\\wp\\,x\r");
  EXPECT_EQ(console.askText("Dir"), "c:\\wp\\");
}

TEST_F(ConsoleTest, KeysTypedDuringAPauseStayQueuedInOrder) {
  terminal.type("ab");
  const auto before = terminal.now();
  console.pause(5);
  // Waiting keys do not cut the pause short: exactly five virtual seconds pass.
  EXPECT_EQ(terminal.now() - before, 5s);
  EXPECT_EQ(console.waitKey(), KeyCode::character('a'));
  EXPECT_EQ(console.waitKey(0.1), KeyCode::character('b'));
}

TEST_F(ConsoleTest, WaitKeyIgnoresNothingItReturnsTheNextKeyAndAReadDueNowDoesNotBlock) {
  terminal.idle(3s).press(KeyCode::extended(KeyCode::F10));
  // A deadline of now gives the empty key at once and leaves F10 in the script for the next wait.
  EXPECT_TRUE(terminal.readKey(terminal.now()).empty());
  EXPECT_EQ(console.waitKey(), KeyCode::extended(KeyCode::F10));
  EXPECT_THROW(console.waitKey(), console::ProgramEnd);  // the script is over: input ended
}

TEST_F(ConsoleTest, TheClockWritesInTheCurrentColourAndRestoresTheCursor) {
  terminal.setTimeOfDay(0, 0, 7);
  console.startClock();
  // The colour changes after the clock was started, so the tick during the wait has to use the
  // colour current at that moment, not the one at the start.
  console.setColour(12);
  console.moveCursor(7, 33);
  // 00:00:07 plus 1.5 seconds is 8.5, shown as the whole second 08.
  terminal.idle(1500ms).type("k");
  console.waitKey();
  const auto& screen = terminal.presented();
  EXPECT_EQ(std::string(screen.rowText(1).substr(69, 8)), "00:00:08");
  EXPECT_EQ(screen.at(1, 70).colour, 12);
  EXPECT_EQ(console.cursorRow(), 7);
  EXPECT_EQ(console.cursorColumn(), 33);
}

TEST_F(ConsoleTest, TheClockKeepsLeadingZerosAndTicksOnceASecond) {
  terminal.setTimeOfDay(9, 5, 3);
  console.startClock();
  terminal.idle(3s).type("k");
  console.waitKey();
  EXPECT_EQ(std::string(terminal.presented().rowText(1).substr(69, 8)), "09:05:06");
  int updates = 0;
  std::string last;
  for (const auto& snapshot : terminal.snapshots()) {
    const std::string shown(snapshot.screen.rowText(1).substr(69, 8));
    // Snapshots may repeat the same time, so only changes are counted. The empty start value makes
    // the first reading, 03, count as well.
    if (shown != last) ++updates, last = shown;
  }
  EXPECT_EQ(updates, 4);  // 03, 04, 05, 06
}

TEST_F(ConsoleTest, TheClockKeepsADueScrollDue) {
  console.startClock();
  // The 24th line ends at the foot of the scrolling rows and leaves a scroll pending. A tick on
  // row 1 must neither carry it out nor forget it.
  for (int row = 1; row <= 24; ++row) console.writeLine("line");
  terminal.idle(2s).type("k");
  console.waitKey();
  EXPECT_TRUE(console.screen().cursor().scrollDue);
  console.writeText("after");
  EXPECT_EQ(rowText(console.screen(), 24), "after");
}

TEST_F(ConsoleTest, TheClockStandsStillWhileTypingAndCatchesUpAfterEnter) {
  terminal.setTimeOfDay(12, 0, 0);
  console.startClock();
  terminal.idle(500ms).type("k");
  console.waitKey();
  EXPECT_EQ(std::string(terminal.presented().rowText(1).substr(69, 8)), "12:00:00");
  // Typing takes ten virtual seconds, but nothing updates the clock meanwhile.
  terminal.type("4").idle(10s).type("2\r");
  console.moveCursor(3, 1);
  EXPECT_EQ(console.askNumber("n"), 42.0F);
  for (const auto& snapshot : terminal.snapshots()) {
    EXPECT_EQ(std::string(snapshot.screen.rowText(1).substr(69, 8)), "12:00:00");
  }
  // The clock stood at 12:00:00.5 when typing began; ten seconds later it is 12:00:10.5, shown as
  // 12:00:10.
  EXPECT_EQ(std::string(console.screen().rowText(1).substr(69, 8)), "12:00:10");
}

TEST_F(ConsoleTest, PiecesThatWouldRunPastColumn80StartOnTheNextLine) {
  // 70 + 11 = 81 columns, one too many, so the second piece moves down whole and "tail" follows
  // it. The call also ends the line, which puts the cursor on row 3.
  console.writePieces({std::string(70, 'a'), "0123456789X", "tail"});
  EXPECT_EQ(rowText(console.screen(), 1), std::string(70, 'a'));
  EXPECT_EQ(rowText(console.screen(), 2), "0123456789Xtail");
  EXPECT_EQ(console.cursorRow(), 3);
  // A piece longer than a line is simply written on.
  console.writePieces({"ab", std::string(90, 'b')});
  // 2 + 90 = 92 characters: 80 fill row 3 and 12 go on to row 4.
  EXPECT_EQ(rowText(console.screen(), 3), "ab" + std::string(78, 'b'));
  EXPECT_EQ(rowText(console.screen(), 4), std::string(12, 'b'));
}

TEST_F(ConsoleTest, BackspaceFollowsATypedLineThatScrolledTheScreen) {
  // A line typed at the foot of row 24 wraps and scrolls rows 1 to 24 up.
  terminal.type("123456789abc");
  for (int i = 0; i < 5; ++i) terminal.press(KeyCode::character(KeyCode::backspace));
  terminal.type("\r");
  // The prompt takes columns 70 and 71, the nine digits fill 72 to 80, and abc wraps after the
  // scroll. Five backspaces remove cba98, so deletion has to cross back to the line's start, which
  // is now on row 23.
  console.moveCursor(24, 70);
  console.askText("");
  EXPECT_EQ(rowText(console.screen(), 23), std::string(69, ' ') + "? 1234567");
  EXPECT_EQ(rowText(console.screen(), 24), "");
}

// Every key that gives a character joins the line: Tab too (one blank on
// screen), and a character beyond ASCII, whole and as its UTF-8 bytes.
TEST_F(ConsoleTest, TabEndsANumberAndStaysInTheLineShownAsOneBlank) {
  terminal.type("3\t2\r");
  EXPECT_EQ(console.askNumber("Q"), 3.0F);
  EXPECT_EQ(rowText(console.screen(), 1), "Q? 3 2");
  // The blank before a is dropped, but the tab inside the text is kept as a tab; the comma ends
  // the answer.
  terminal.type(" a\tb,c\r");
  EXPECT_EQ(console.askText("T"), "a\tb");
}

TEST_F(ConsoleTest, CharactersBeyondAsciiAreKeptWholeOneCellEach) {
  terminal.type("/srv/café/\r");
  EXPECT_EQ(console.askText("Dir"), "/srv/caf\xC3\xA9/");
  EXPECT_EQ(rowText(console.screen(), 1), "Dir? /srv/café/");
  EXPECT_EQ(console.screen().at(1, 14).character, U'é');
  EXPECT_EQ(console.screen().at(1, 15).character, U'/');
  console.moveCursor(3, 1);
  // Backspace takes the whole character, screen and line alike.
  terminal.type("a€€").press(KeyCode::character(KeyCode::backspace)).type("😀\r");
  EXPECT_EQ(console.askText("T"), "a€😀");
  EXPECT_EQ(rowText(console.screen(), 3), "T? a€😀");
  // The console's screen gives this character one cell, even though columnWidth counts two columns
  // for it.
  EXPECT_EQ(console.screen().at(3, 6).character, U'😀');
}

TEST_F(ConsoleTest, TheLimitOf255CountsCharactersAndNeverCutsOne) {
  // The 255th character is an é of two bytes, so the answer has 256 bytes; the two further é are
  // refused whole.
  terminal.type(std::string(254, 'a') + "ééé\r");
  const std::string line = console.askText("");
  EXPECT_EQ(line, std::string(254, 'a') + "é");
  terminal.type(std::string(300, 'e') + "\r");
  EXPECT_EQ(console.askText("").size(), 255u);
}

TEST_F(ConsoleTest, ControlCharactersAndStrayBytesAreNotTyped) {
  // C3 and A9 together would be é, but as separate keys they are not joined. Byte 7F does not act
  // as Backspace here; that translation belongs to the key decoder.
  for (char key : {'\x01', '\x7F', '\x1F', '\xC3', '\xA9', '\xFF'}) terminal.press(KeyCode::character(key));
  terminal.type("5\r");
  EXPECT_EQ(console.askText("Q"), "5");
  EXPECT_EQ(rowText(console.screen(), 1), "Q? 5");
}
