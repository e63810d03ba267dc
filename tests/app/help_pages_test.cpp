/*
 * Drives the two help pages with scripted keys and checks what they draw and which keys move
 * between them. HelpFlow ties a scripted terminal to a console, so a test queues its keys first,
 * then runs the pages, then reads the presented screen or the snapshots taken at key waits. Page
 * one's box rows are compared in full with rows built by boxRow, page two with a golden dump.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/pages.hpp"
#include "console/console.hpp"
#include "console/failure.hpp"
#include "support/screen_dump.hpp"
#include "support/scripted_terminal.hpp"

using console::KeyCode;
using testing_support::colourRow;
using testing_support::fullRow;
using testing_support::inColour;
using testing_support::rowText;

namespace {

struct HelpFlow {
  console::ScriptedTerminal terminal;
  console::Console console{terminal};

  // False when the pages were still waiting for a key as the script ran out.
  bool run() {
    try {
      app::showHelp(console);
      return true;
    } catch (const console::ProgramEnd&) {
      return false;
    }
  }
  // How many key waits there were on the page that has this title row.
  int keyWaits(const std::string& titleRow, int row) const {
    int waits = 0;
    for (const auto& s : terminal.snapshots()) {
      // The bool adds 0 or 1, so the sum is the number of key snapshots whose given row matches
      // the title exactly, leading blanks included.
      waits += s.kind == console::ScriptedTerminal::WaitKind::Key && rowText(s.screen, row) == titleRow;
    }
    return waits;
  }
};

const std::string pageOneTitle =
    "   |                   Welcome to Teleoptimetrics Help                      |";
const std::string pageTwoTitle =
    "    |                            Definitions                                 |";

// What a box row must hold: the bars, the text at its column, blanks between.
std::string boxRow(std::string_view text, int column, int leftBar = 4, int rightBar = 77) {
  // Screen columns count from 1 and string indexes from 0: text for column 24 starts at index 23.
  // Replacing as many blanks as the text has characters keeps the row 80 wide.
  std::string row(80, ' ');
  row[leftBar - 1] = '|';
  row[rightBar - 1] = '|';
  row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return row;
}

}  // namespace

TEST(HelpPages, PageOneLayout) {
  HelpFlow flow;
  // With no keys scripted, the run stops at page one's first key wait, which leaves that page
  // presented for the checks below.
  EXPECT_FALSE(flow.run());
  const console::Screen& page = flow.terminal.presented();

  const struct {
    int row;
    std::string_view text;
    int column;
  } texts[] = {
      {5, "Welcome to Teleoptimetrics Help", 24},
      {7, "This Program is very easy to use.", 24},
      {8, "Whenever you see a list of choices in (B)rackets, simply choose the", 7},
      {9, "selection you want by typing the letter in the bracket", 14},
      {11, "If you don't see any choices, then the program is waiting for you", 7},
      {12, "to enter a number so that the field of view, depth of field, or lens", 7},
      {13, "Size Can be Calculated for You.", 28},
      {15, "Don't forget to select units to work in !", 18},
      {16, "The (C)hart selection allows you to display or print a list of the", 8},
      {17, "calculations that you have made so far in this session.", 12},
  };
  for (int row = 4; row <= 19; ++row) {
    std::string expected = boxRow("", 5);
    for (const auto& t : texts) {
      if (t.row == row) expected = boxRow(t.text, t.column);
    }
    EXPECT_EQ(fullRow(page, row), expected) << "row " << row;
    EXPECT_TRUE(inColour(page, row, 'b')) << "row " << row;
  }
  // Four blanks and 72 dashes fill columns 5 to 76, just between the bars at 4 and 77.
  const std::string border = std::string(4, ' ') + std::string(72, '-');
  for (int row : {3, 20}) {
    EXPECT_EQ(rowText(page, row), border) << "row " << row;
    EXPECT_TRUE(inColour(page, row, '9')) << "row " << row;
  }
  EXPECT_EQ(rowText(page, 23), std::string(26, ' ') + "Hit Q to Quit or Spacebar to continue");
  EXPECT_TRUE(inColour(page, 23, '3'));
  for (int row : {1, 2, 21, 22, 24, 25}) EXPECT_EQ(rowText(page, row), "") << "row " << row;
}

TEST(HelpPages, QOnPageOneGoesBackAndOtherKeysAreIgnored) {
  for (const char* quit : {"q", "Q"}) {
    HelpFlow flow;
    // Six keys: x, 1, Enter, Esc, F1 and the quit letter. Each is read at its own wait, hence six
    // waits on page one and none on page two.
    flow.terminal.type("x1\r\x1b").press(KeyCode::extended(KeyCode::F1)).type(quit);
    EXPECT_TRUE(flow.run()) << quit;
    EXPECT_TRUE(flow.terminal.scriptDone()) << quit;
    EXPECT_EQ(flow.keyWaits(pageOneTitle, 5), 6) << quit;
    EXPECT_EQ(flow.keyWaits(pageTwoTitle, 4), 0) << quit;
  }
}

TEST(HelpPages, SpaceLeadsToTheDefinitionsWhereOnlySpaceGoesBack) {
  HelpFlow flow;
  flow.terminal.type(" qQ\r\x1b").press(KeyCode::extended(KeyCode::F10)).type(" ");
  EXPECT_TRUE(flow.run());
  // Had Q or any other key left the page, some of the keys would be unread.
  EXPECT_TRUE(flow.terminal.scriptDone());
  // The first Space is read on page one; q, Q, Enter, Esc, F10 and the last Space make the six
  // waits on page two.
  EXPECT_EQ(flow.keyWaits(pageOneTitle, 5), 1);
  EXPECT_EQ(flow.keyWaits(pageTwoTitle, 4), 6);
}

TEST(HelpPages, DefinitionsPageMatchesItsGoldenDump) {
  HelpFlow flow;
  flow.terminal.type(" ");
  EXPECT_FALSE(flow.run());
  const console::Screen& page = flow.terminal.presented();
  EXPECT_EQ(testing_support::dump(page), testing_support::golden("help_page_2", page));
}
