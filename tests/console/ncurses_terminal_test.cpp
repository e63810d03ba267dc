/*
 * Checks the parts of the curses front end that work on plain values, then the refusal to set up
 * without a terminal. Tables feed curses key numbers to translateKey and palette numbers to
 * cellStyle, and the message for a small terminal is wrapped at several widths. The last two tests
 * construct NcursesTerminal itself while Redirect has standard input or output swapped, and expect
 * an exception from the constructor.
 */
#include "console/ncurses/ncurses_terminal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/ncurses/ncurses_parts.hpp"

// For the KEY_ and COLOR_ numbers only; nothing here starts curses.
#include <curses.h>

namespace console {
namespace {

struct KeyCase {
  int cursesKey;
  KeyCode expected;
};

// Several curses numbers fold into one code: '\r', '\n' and KEY_ENTER all give 13, while 8, 127
// and KEY_BACKSPACE all give 8. Callers can therefore compare with a single value.
TEST(NcursesKeys, CharacterKeysAndTheirOtherForms) {
  const std::vector<KeyCase> cases = {
      {'a', KeyCode::character('a')},      {'Q', KeyCode::character('Q')},
      {' ', KeyCode::character(' ')},      {'7', KeyCode::character('7')},
      {'\t', KeyCode::character('\t')},    {27, KeyCode::character(27)},
      {3, KeyCode::character(3)},  // Ctrl-C: the reader ends the run on it
      {'\r', KeyCode::character(13)},      {'\n', KeyCode::character(13)},
      {KEY_ENTER, KeyCode::character(13)}, {8, KeyCode::character(8)},
      {127, KeyCode::character(8)},        {KEY_BACKSPACE, KeyCode::character(8)},
      {0, KeyCode::extended(3)},  // Ctrl-@, never a bare zero character
  };
  for (const KeyCase& c : cases) EXPECT_EQ(translateKey(c.cursesKey), c.expected) << c.cursesKey;
}

// F11 and F12 do not follow on from F10's 68 but jump to 133 and 134. The keypad corners KEY_A1
// and KEY_C3 share the codes of Home and Page Down.
TEST(NcursesKeys, KeysWithoutCharacterGiveScanCodes) {
  const std::vector<KeyCase> cases = {
      {KEY_F(1), KeyCode::extended(59)},   {KEY_F(2), KeyCode::extended(60)},
      {KEY_F(5), KeyCode::extended(63)},   {KEY_F(10), KeyCode::extended(68)},
      {KEY_F(11), KeyCode::extended(133)}, {KEY_F(12), KeyCode::extended(134)},
      {KEY_UP, KeyCode::extended(72)},     {KEY_DOWN, KeyCode::extended(80)},
      {KEY_LEFT, KeyCode::extended(75)},   {KEY_RIGHT, KeyCode::extended(77)},
      {KEY_HOME, KeyCode::extended(71)},   {KEY_END, KeyCode::extended(79)},
      {KEY_PPAGE, KeyCode::extended(73)},  {KEY_NPAGE, KeyCode::extended(81)},
      {KEY_IC, KeyCode::extended(82)},     {KEY_DC, KeyCode::extended(83)},
      {KEY_A1, KeyCode::extended(71)},     {KEY_C3, KeyCode::extended(81)},
      {KEY_BTAB, KeyCode::extended(15)},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(translateKey(c.cursesKey), c.expected) << c.cursesKey;
  // F1 gives 58 + 1 = 59 and F10 gives 68. The loop stops there because F11 breaks the run.
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(translateKey(KEY_F(n)), KeyCode::extended(static_cast<unsigned char>(58 + n))) << n;
  }
}

// Just the extended flag is checked, not the number. The flag is what keeps such a key from
// equalling a character code.
TEST(NcursesKeys, OtherCursesKeysNeverMatchAChoice) {
  for (int key : {KEY_F(13), KEY_SLEFT, KEY_PRINT, KEY_MAX}) {
    EXPECT_TRUE(translateKey(key).isExtended()) << key;
  }
}

// ERR is what curses returns when no key was read. 0xC3 and 0xA9 are the two UTF-8 bytes of one
// accented letter, and each is dropped by itself.
TEST(NcursesKeys, ResizesAndBytesBeyondAsciiAreNoKey) {
  for (int key : {KEY_RESIZE, ERR, 0xC3, 0xA9, 128, 255}) EXPECT_TRUE(translateKey(key).empty()) << key;
}

struct ColourCase {
  int colour;
  int terminalColours;
  CellStyle expected;
};

// Blue and red trade places between the two numberings: palette 1 is COLOR_BLUE, which is 4, and
// palette 4 is COLOR_RED, which is 1. A plain copy of the number would fail here.
TEST(NcursesColours, PaletteOnSixteenColours) {
  // The palette in its own order, as curses numbers it.
  const int curses[16] = {COLOR_BLACK,     COLOR_BLUE,        COLOR_GREEN,      COLOR_CYAN,
                          COLOR_RED,       COLOR_MAGENTA,     COLOR_YELLOW,     COLOR_WHITE,
                          COLOR_BLACK + 8, COLOR_BLUE + 8,    COLOR_GREEN + 8,  COLOR_CYAN + 8,
                          COLOR_RED + 8,   COLOR_MAGENTA + 8, COLOR_YELLOW + 8, COLOR_WHITE + 8};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(cellStyle(colour, 16), (CellStyle{curses[colour], false, false})) << colour;
    // Adding 16 keeps the cell's colour and sets the last flag. With 256 terminal colours the
    // bright half still uses numbers 8 to 15 and not bold.
    EXPECT_EQ(cellStyle(colour + 16, 256), (CellStyle{curses[colour], false, true})) << colour;
  }
}

// With eight colours the number splits in three: 25 is 16 + 8 + 1, so the last flag, bold and
// blue. 19 is 16 + 3, so the last flag and cyan without bold.
TEST(NcursesColours, BrightHalfIsBoldOnEightColours) {
  const std::vector<ColourCase> cases = {
      {1, 8, {COLOR_BLUE, false, false}},   {4, 8, {COLOR_RED, false, false}},
      {6, 8, {COLOR_YELLOW, false, false}}, {7, 8, {COLOR_WHITE, false, false}},
      {8, 8, {COLOR_BLACK, true, false}},   {9, 8, {COLOR_BLUE, true, false}},
      {11, 8, {COLOR_CYAN, true, false}},   {12, 8, {COLOR_RED, true, false}},
      {14, 8, {COLOR_YELLOW, true, false}}, {25, 8, {COLOR_BLUE, true, true}},
      {29, 8, {COLOR_MAGENTA, true, true}}, {19, 8, {COLOR_CYAN, false, true}},
  };
  for (const ColourCase& c : cases) {
    EXPECT_EQ(cellStyle(c.colour, c.terminalColours), c.expected) << c.colour;
  }
}

// 40 is cut to 31, which is 16 + 15: bright white with the last flag. Wrapping round at 32 would
// give 8, bright black, instead.
TEST(NcursesColours, NumbersOutOfRangeAreClamped) {
  EXPECT_EQ(cellStyle(-3, 16), (CellStyle{COLOR_BLACK, false, false}));
  EXPECT_EQ(cellStyle(40, 16), (CellStyle{COLOR_WHITE + 8, false, true}));
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
  return text;
}

// 200 x 24 is wide enough but one row short, and its 97 characters stay on one line. At width 79
// the text has 96 characters, so even the widest case in the loop must wrap.
TEST(NcursesSmallTerminal, MessageNamesTheSizesAndFitsTheWidth) {
  EXPECT_EQ(smallTerminalMessage(200, 24),
            std::vector<std::string>{"Teleoptimetrics II needs a terminal of at least 80 x 25; "
                                     "this one is 200 x 24. Please enlarge it."});
  for (int width : {79, 60, 40, 20}) {
    const std::vector<std::string> lines = smallTerminalMessage(width, 20);
    EXPECT_GT(lines.size(), 1u) << width;
    for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<std::size_t>(width));
    // Words stay whole where they fit: rejoined, the message is unchanged.
    EXPECT_EQ(joined(lines), "Teleoptimetrics II needs a terminal of at least 80 x 25; this one is " +
                                 std::to_string(width) + " x 20. Please enlarge it.");
  }
}

// The first word has 15 letters, so at width 6 it fills two whole lines before its rest. A width
// of zero gives no lines at all.
TEST(NcursesSmallTerminal, WordsWiderThanTheTerminalAreCut) {
  const std::vector<std::string> lines = smallTerminalMessage(6, 3);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Teleop");
  EXPECT_EQ(lines[1], "timetr");
  for (const std::string& line : lines) EXPECT_LE(line.size(), 6u);
  EXPECT_TRUE(smallTerminalMessage(0, 5).empty());
}

// Puts a file on a standard descriptor for the life of the object.
class Redirect {
 public:
  // The copy in saved_ must be taken before dup2 replaces fd. The replacement still belongs to the
  // caller, who closes it.
  Redirect(int fd, int replacement) : fd_(fd), saved_(dup(fd)) { dup2(replacement, fd); }
  ~Redirect() {
    dup2(saved_, fd_);
    close(saved_);
  }
  // A copy would restore the descriptor and close saved_ a second time.
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

 private:
  int fd_;
  int saved_;
};

// Passes only if the constructor throws a runtime_error whose text mentions a terminal.
void expectRefused() {
  try {
    NcursesTerminal terminal;
    ADD_FAILURE() << "a terminal was set up without one";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("terminal"), std::string::npos) << e.what();
  }
}

TEST(NcursesTerminalSetUp, RefusesInputThatIsNoTerminal) {
  const int null = open("/dev/null", O_RDWR);
  ASSERT_GE(null, 0);
  {
    Redirect input(STDIN_FILENO, null);
    expectRefused();
  }
  close(null);
}

// A pseudo-terminal serves as input, so output is the only reason left to refuse. grantpt and
// unlockpt have to come before the slave side is opened, and O_NOCTTY keeps it from becoming the
// controlling terminal of the test process.
TEST(NcursesTerminalSetUp, RefusesOutputThatIsNoTerminalEvenWithATerminalForInput) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  const int null = open("/dev/null", O_RDWR);
  ASSERT_GE(null, 0);
  {
    Redirect input(STDIN_FILENO, slave);
    Redirect output(STDOUT_FILENO, null);
    expectRefused();
  }
  close(null);
  close(slave);
  close(master);
}

}  // namespace
}  // namespace console
