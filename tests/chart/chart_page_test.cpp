/*
 * Runs showChartPage on a scripted terminal and checks the rows, the colours and the Next value
 * that a key leads to. With an empty script the key wait ends in ProgramEnd, and the terminal
 * still holds the page as it was last presented; the layout tests look at that. The key test types
 * a script instead and checks the returned value.
 */
#include "chart/chart_page.hpp"

#include <gtest/gtest.h>

#include <string>

#include "chart_fixture.hpp"
#include "console/console.hpp"
#include "console/failure.hpp"
#include "support/screen_dump.hpp"
#include "support/scripted_terminal.hpp"

using chart::Next;
using console::KeyCode;
using testing_support::colourRow;
using testing_support::fullRow;
using testing_support::rowText;

namespace {

// The terminal is declared before the console, which is built on it and so must be constructed
// later and destroyed earlier.
struct ChartPageTest : ::testing::Test {
  console::ScriptedTerminal terminal;
  console::Console console{terminal};
  chart::CalculationChart chart;

  // The page as it stands at its key wait.
  const console::Screen& shownPage() {
    // No key is typed beforehand, so the wait cannot return normally. A page that returned without
    // waiting would fail here.
    EXPECT_THROW(chart::showChartPage(console, chart), console::ProgramEnd);
    return terminal.presented();
  }
};

constexpr const char* headingLine1 = "    Image      Lens      Distance         Field of View       Units";
constexpr const char* spacebarLine = "           Hit Spacebar to continue ";

TEST_F(ChartPageTest, NothingRecordedListsOneRowOfZeros) {
  const console::Screen& page = shownPage();
  EXPECT_EQ(rowText(page, 1), "");
  EXPECT_EQ(rowText(page, 2), "");
  EXPECT_EQ(rowText(page, 3), headingLine1);
  EXPECT_EQ(rowText(page, 4), "    Format     Size      To Object       Width      Height");
  // rowText drops trailing blanks, so rows whose last blanks matter are compared through fullRow,
  // cut to the length of the text.
  EXPECT_EQ(fullRow(page, 5).substr(0, 68),
            "    ------     ----      ---------       -----      ------    ----- ");
  // Ends with four blanks where the empty unit word would go.
  EXPECT_EQ(fullRow(page, 6).substr(0, 63),
            "    0.000       0.0         0.00          0.00        0.00     ");
  EXPECT_EQ(rowText(page, 7), "");
  EXPECT_EQ(rowText(page, 8), "   Hit (D) to dump screen to printer (LPT1)");
  EXPECT_EQ(rowText(page, 9), "   Hit (S) to Select a Path for the LENSES.DAT File");
  EXPECT_EQ(rowText(page, 10), "   Hit (F) to copy screen to LENSES.DAT file");
  EXPECT_EQ(rowText(page, 11), "");
  EXPECT_EQ(fullRow(page, 12).substr(0, 36), spacebarLine);
  EXPECT_EQ(rowText(page, 13), "");
  // Colours: heading 9, its rule 12, rows 11, hints 12, Spacebar 10.
  EXPECT_EQ(colourRow(page, 3), "....99999......9999......99999999.........99999.99.9999.......99999");
  // One character for each column: a dot for a blank, otherwise the colour as a hex digit, so c is
  // 12, b is 11 and a is 10.
  EXPECT_EQ(colourRow(page, 5), "....cccccc.....cccc......ccccccccc.......ccccc......cccccc....ccccc");
  EXPECT_EQ(colourRow(page, 6), "....bbbbb.......bbb.........bbbb..........bbbb........bbbb");
  EXPECT_EQ(colourRow(page, 8).substr(0, 6), "...ccc");
  EXPECT_EQ(colourRow(page, 12).substr(0, 14), "...........aaa");
}

TEST_F(ChartPageTest, RowsGoThroughTheRowTemplate) {
  chart_testing::recordHalfInchAtFiftyFeet(chart);
  chart_testing::recordTwoThirdsInchAtTwentyMetres(chart);
  // Seven digits do not fit the distance field. The number is printed whole behind a % and without
  // decimals, not cut.
  chart.recordCalculation({0.5F, 25.0F, 1234567.0F, 12.8F, 9.6F, "feet"});
  const console::Screen& page = shownPage();
  EXPECT_EQ(rowText(page, 6), "    0.500      25.0        50.00         12.80        9.60    feet");
  EXPECT_EQ(rowText(page, 7), "    0.667      50.0        20.00          3.52        2.64    metres");
  // Too wide for its field: the rest of the line moves one column right.
  EXPECT_EQ(rowText(page, 8), "    0.500      25.0     %1234567          12.80        9.60    feet");
  // Three rows fill 6 to 8 and row 9 is empty, so the hints start at 10; with a single row they
  // start at 8.
  EXPECT_EQ(rowText(page, 10), "   Hit (D) to dump screen to printer (LPT1)");
}

TEST_F(ChartPageTest, LongChartsScrollTheFirstLinesAway) {
  struct Case {
    int rows;
    const char* row1;
    const char* row2;
  };
  // With n rows the Spacebar line is line n + 11 of the page: two empty lines, three of heading,
  // the rows, an empty line, three hints, another empty line, then itself. 13 rows put it on row
  // 24 without scrolling. 14 scroll one line away, which brings the heading to row 2, and 15
  // scroll two, which brings it to row 1.
  for (const Case c :
       {Case{13, "", ""}, Case{14, "", headingLine1},
        Case{15, headingLine1, "    Format     Size      To Object       Width      Height"}}) {
    chart = chart_testing::chartWith(c.rows);
    const console::Screen& page = shownPage();
    EXPECT_EQ(rowText(page, 1), c.row1) << c.rows << " rows";
    EXPECT_EQ(rowText(page, 2), c.row2) << c.rows << " rows";
    EXPECT_EQ(fullRow(page, 24).substr(0, 36), spacebarLine) << c.rows << " rows";
    EXPECT_EQ(page.at(24, 12).colour, 10) << c.rows << " rows";
    EXPECT_EQ(rowText(page, 23), "") << c.rows << " rows";
    EXPECT_EQ(rowText(page, 25), "") << c.rows << " rows";
  }
}

TEST_F(ChartPageTest, KeysActInTheirOrderAndEverythingElseIsIgnored) {
  struct Case {
    char key;
    Next next;
  };
  for (const Case c : {Case{'F', Next::Export}, Case{'f', Next::Export}, Case{'S', Next::DirectoryPage},
                       Case{'s', Next::DirectoryPage}, Case{'D', Next::PrinterCopy},
                       Case{'d', Next::PrinterCopy}, Case{' ', Next::MainMenu}}) {
    // Eight keys the page must pass over come before the one that counts.
    terminal.type("xQp1\r").press(KeyCode::extended(KeyCode::F1)).press(KeyCode::extended(KeyCode::Down));
    terminal.press(KeyCode::character(KeyCode::escape)).type(std::string(1, c.key));
    EXPECT_EQ(chart::showChartPage(console, chart), c.next) << c.key;
    // If an earlier key had been taken as the answer, the rest of the script would still be
    // waiting here.
    EXPECT_TRUE(terminal.scriptDone()) << c.key;
  }
}

}  // namespace
