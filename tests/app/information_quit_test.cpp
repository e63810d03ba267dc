/*
 * Runs the information pages and the quit screen on a scripted terminal and checks their layout,
 * the keys they take and the time they use. PageFlow holds the terminal and console; a test queues
 * any keys, runs one page function and then looks at the screens kept at waits or at the final
 * screen. The two information pages share one layout check, fed with a BoxShape for each. The
 * maker's texts are compared with the app's own constants.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/maker_texts.hpp"
#include "app/pages.hpp"
#include "console/console.hpp"
#include "console/failure.hpp"
#include "support/screen_dump.hpp"
#include "support/scripted_terminal.hpp"

using console::KeyCode;
using console::ScriptedTerminal;
using namespace std::chrono_literals;
using testing_support::colourRow;
using testing_support::fullRow;
using testing_support::inColour;
using testing_support::rowText;

namespace {

struct PageFlow {
  ScriptedTerminal terminal;
  console::Console console{terminal};

  // False when the page was still waiting for a key as the script ran out.
  template <typename Page>
  bool run(Page page) {
    try {
      page(console);
      return true;
    } catch (const console::ProgramEnd&) {
      return false;
    }
  }
  std::vector<console::Screen> keyWaits() const {
    std::vector<console::Screen> screens;
    for (const auto& s : terminal.snapshots()) {
      // The copies keep the order of the waits, so an index into the result is the number of the
      // poll, from 0.
      if (s.kind == ScriptedTerminal::WaitKind::Key) screens.push_back(s.screen);
    }
    return screens;
  }
};

// A row of a box: what lies between the bars, which must stand alone at
// their columns.
std::string inside(const console::Screen& screen, int row, int leftBar, int rightBar) {
  const std::string line = fullRow(screen, row);
  // Bars at 4 and 77 sit at indexes 3 and 76 and must be the first and last visible characters, so
  // nothing stands outside them. The text between is then substr(4, 72), columns 5 to 76.
  const bool barsAlone = line[leftBar - 1] == '|' && line[rightBar - 1] == '|' &&
                         line.find_first_not_of(' ') == static_cast<std::size_t>(leftBar - 1) &&
                         line.find_last_not_of(' ') == static_cast<std::size_t>(rightBar - 1);
  if (!barsAlone) return "<no box row: " + line + ">";
  return line.substr(leftBar, rightBar - leftBar - 1);
}

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Every number of the maker's contact and toll-free lines.
std::vector<std::string> makerNumbers() {
  std::vector<std::string> numbers;
  std::istringstream words(std::string(app::makerContactLine) + " " + std::string(app::makerTollFreeLine));
  for (std::string word; words >> word;) {
    if (word.find_first_of("0123456789") != std::string::npos) numbers.push_back(word);
  }
  return numbers;
}

struct BoxShape {
  int leftBar;
  int rightBar;
  std::vector<int> emptyRows;
  std::vector<int> textRows;
  std::string_view hint;
};

void expectInformationPage(const console::Screen& page, const BoxShape& shape) {
  // Dashes fill the columns between the bars: 72 for bars at 4 and 77, 73 when the left bar is at
  // 3.
  const std::string border =
      std::string(shape.leftBar, ' ') + std::string(shape.rightBar - shape.leftBar - 1, '-');
  for (int row : {3, 20}) {
    EXPECT_EQ(rowText(page, row), border) << "row " << row;
    EXPECT_TRUE(inColour(page, row, '9')) << "row " << row;
  }
  for (int row = 4; row <= 19; ++row) EXPECT_TRUE(inColour(page, row, 'b')) << "row " << row;
  for (int row : shape.emptyRows) EXPECT_TRUE(blank(inside(page, row, shape.leftBar, shape.rightBar))) << row;
  for (int row : shape.textRows) EXPECT_FALSE(blank(inside(page, row, shape.leftBar, shape.rightBar))) << row;

  // The maker's numbers from column 5, the same as on the menu and elsewhere.
  const std::string numbers = inside(page, 19, shape.leftBar, shape.rightBar);
  // inside() starts one column after the left bar, so column 5 is index 0 with the bar at 4 and
  // index 1 with it at 3.
  EXPECT_EQ(numbers.find_first_not_of(' '), static_cast<std::size_t>(5 - shape.leftBar - 1)) << numbers;
  for (const std::string& number : makerNumbers())
    EXPECT_NE(numbers.find(number), std::string::npos) << number;

  EXPECT_EQ(rowText(page, 23), std::string(26, ' ') + std::string(shape.hint));
  EXPECT_TRUE(inColour(page, 23, '3'));
  for (int row : {1, 2, 21, 22, 24, 25}) EXPECT_EQ(rowText(page, row), "") << "row " << row;
}

}  // namespace

TEST(InformationPages, Layout) {
  PageFlow flow;
  // One Space leaves page one, and the script then runs out at page two's first wait: one screen
  // of each.
  flow.terminal.type(" ");
  EXPECT_FALSE(flow.run(app::showInformation));
  const auto waits = flow.keyWaits();
  ASSERT_EQ(waits.size(), 2U);

  {
    SCOPED_TRACE("information page 1");
    expectInformationPage(
        waits[0],
        {4, 77, {4, 8, 12, 17, 18}, {5, 6, 7, 9, 10, 11, 13, 14, 15, 16}, "Press Spacebar to continue"});
    bool namesTheSystem = false;
    for (int row = 5; row <= 16; ++row)
      namesTheSystem |= rowText(waits[0], row).find("Camvigilantor PLUS") != std::string::npos;
    EXPECT_TRUE(namesTheSystem);
  }
  {
    SCOPED_TRACE("information page 2");
    expectInformationPage(
        waits[1],
        {3, 77, {5, 10, 13, 16, 18}, {4, 6, 7, 8, 9, 11, 12, 14, 15, 17}, "Press Spacebar to Continue"});
  }
  // Columns 5 to 76 lie inside both boxes; the left bars, at 4 and 3, differ and are left out.
  EXPECT_EQ(fullRow(waits[1], 19).substr(4, 72), fullRow(waits[0], 19).substr(4, 72));
}

TEST(InformationPages, OnlySpaceMovesOnWithATenthOfASecondBeforeEachPoll) {
  PageFlow flow;
  flow.terminal.type("qQ\x1b\r").press(KeyCode::extended(KeyCode::F1)).type(" ");
  flow.terminal.type("qQ ");
  EXPECT_TRUE(flow.run(app::showInformation));
  EXPECT_TRUE(flow.terminal.scriptDone());

  // Six polls on page 1 (Q and Esc lead nowhere), three on page 2.
  const auto waits = flow.keyWaits();
  ASSERT_EQ(waits.size(), 9U);
  for (std::size_t i = 0; i < waits.size(); ++i) {
    // The hints differ only in case: page one ends in "continue", page two in "Continue", which
    // tells the pages apart.
    EXPECT_EQ(rowText(waits[i], 23).ends_with("continue"), i < 6) << "poll " << i;
  }
  // Nine polls at 100 ms each.
  EXPECT_EQ(flow.terminal.now(), 900ms);
}

TEST(QuitScreen, Layout) {
  PageFlow flow;
  EXPECT_TRUE(flow.run(app::showQuitScreen));
  const console::Screen& page = flow.console.screen();

  const struct {
    int row;
    int column;
    char colour;
  } lines[] = {{3, 5, 'b'},   {5, 30, 'b'},  {12, 18, 'b'}, {14, 32, 'p'},
               {16, 19, 'b'}, {21, 19, 'd'}, {22, 30, 'd'}};
  for (int row = 1; row <= 25; ++row) {
    const std::string text = rowText(page, row);
    // Columns count from 1, so 0 marks a row with no entry in the table, which must be blank.
    int column = 0;
    char colour = '.';
    for (const auto& line : lines) {
      if (line.row == row) {
        column = line.column;
        colour = line.colour;
      }
    }
    if (column == 0) {
      EXPECT_EQ(text, "") << "row " << row;
      continue;
    }
    EXPECT_EQ(text.find_first_not_of(' '), static_cast<std::size_t>(column - 1)) << "row " << row;
    EXPECT_TRUE(inColour(page, row, colour)) << "row " << row;
  }
  EXPECT_EQ(rowText(page, 5).substr(29), app::makerName);
  EXPECT_NE(rowText(page, 12).find(app::makerName), std::string::npos);
  EXPECT_EQ(rowText(page, 14).substr(31), "Camvigilantor PLUS");
  // The cut is at index 16 though the first visible character is at index 18, so the contact line
  // itself starts with two blanks.
  EXPECT_EQ(rowText(page, 21).substr(16), app::makerContactLine);
  EXPECT_EQ(rowText(page, 22).substr(29), app::makerTollFreeLine);
  EXPECT_EQ(page.cursorRow(), 24);
  EXPECT_EQ(page.cursorColumn(), 1);
  EXPECT_FALSE(page.cursor().scrollDue);
}

TEST(QuitScreen, ReadsNoKeysAndShowsItselfInTwoPausesWhileTheClockRuns) {
  PageFlow flow;
  flow.console.startClock();
  // These keys must stay unread: scriptDone() is false at the end and no snapshot is a key wait.
  flow.terminal.type(" q\r");
  EXPECT_TRUE(flow.run(app::showQuitScreen));
  EXPECT_FALSE(flow.terminal.scriptDone());
  EXPECT_TRUE(flow.keyWaits().empty());
  EXPECT_EQ(flow.terminal.now(), 3s);
  EXPECT_EQ(flow.console.screen().rowText(1).substr(69, 8), "09:05:03");

  // What the operator sees in each pause: the first part, then the second.
  int inFirstPause = 0;
  int inSecondPause = 0;
  for (const auto& s : flow.terminal.snapshots()) {
    // The 3 s split into two pauses of 1.5 s; a snapshot at exactly 1500 ms counts for the second.
    const bool firstPause = s.at < 1500ms;
    ++(firstPause ? inFirstPause : inSecondPause);
    SCOPED_TRACE(s.at.count());
    EXPECT_EQ(rowText(s.screen, 5).substr(29), app::makerName);
    EXPECT_EQ(rowText(s.screen, 12).empty(), firstPause);
    EXPECT_EQ(rowText(s.screen, 16).empty(), firstPause);
    // The contact line must be absent in both pauses, though the finished screen has it.
    EXPECT_EQ(rowText(s.screen, 21), "");
  }
  // Without a snapshot in each pause, the checks in the loop would pass with nothing looked at.
  EXPECT_GT(inFirstPause, 0);
  EXPECT_GT(inSecondPause, 0);
}
