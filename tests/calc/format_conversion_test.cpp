/*
 * Checks the page that converts a lens between the 1/2 inch and 2/3 inch formats. A script leaves
 * the introduction with Space, names the format the lens was made for and types the lens; the
 * typed value must appear in its own column and the converted one in the other. The page is given
 * only the console, not the desk, so it has no part in the calculators' context or chart.
 */
#include <gtest/gtest.h>

#include <string>

#include "calc/calculator_pages.hpp"
#include "desk_fixture.hpp"

namespace {

struct FormatConversionTest : calc_test::DeskFixture {
  bool runUntilWait() {
    return waitsAfter([&] { calc::runFormatConversion(console); });
  }
};

TEST_F(FormatConversionTest, ShowsTheTypedLensInItsColumnAndTheEquivalentInTheOther) {
  // The figures fit a factor of 0.7278, not the ratio of the sensor widths: 400 * 0.7278 = 291.12,
  // where 6.4 / 8.8 would give 290.91. The other way divides, so 8 / 0.7278 = 10.99 and not 11.00.
  const struct {
    const char* script;
    const char* lensesLine;
  } cases[] = {
      // Enter means 2/3 inch.
      {" \r16\r", "               11.64 mm                        16.00 mm"},
      {" B16\r", "               11.64 mm                        16.00 mm"},
      {" a8\r", "                8.00 mm                        10.99 mm"},
      {" A12\r", "               12.00 mm                        16.49 mm"},
      {" a1\r", "                1.00 mm                         1.37 mm"},
      {" b400\r", "              291.12 mm                       400.00 mm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    terminal.type(c.script);
    ASSERT_TRUE(runUntilWait());
    EXPECT_EQ(row(3), "      The equivalent lenses for the different format sizes are");
    EXPECT_EQ(row(5), "           1/2 Inch Format                 2/3 Inch Format");
    EXPECT_EQ(row(6), "           ---------------                 ---------------");
    EXPECT_EQ(row(8), c.lensesLine);
    EXPECT_EQ(row(11), "       Hit Spacebar to continue");
    EXPECT_EQ(colours(3).back(), '3');
    EXPECT_EQ(colours(5).back(), '9');
    EXPECT_EQ(colours(6).back(), 'b');
    EXPECT_EQ(colours(8).back(), 'a');
    EXPECT_EQ(colours(11).back(), 'b');
  }
  // After every conversion the context still has no format and the chart's first row is still
  // free.
  EXPECT_EQ(context.formatKey, 0);
  EXPECT_EQ(chart.nextChartRow(), 1);
}

TEST_F(FormatConversionTest, TheOriginatingFormatPageTakesOnlyAOrBOrEnter) {
  // The c that picks 2/3 inch on the calculators' format page means nothing here, where 2/3 inch
  // is b.
  terminal.type(" cx2").press(console::KeyCode::extended(console::KeyCode::F1));
  ASSERT_TRUE(runUntilWait());
  EXPECT_EQ(row(3), "      Select ORIGINAL image format (a) 1/2 inch (6.4mm * 4.8mm)");
  EXPECT_EQ(row(4), "                               or  (b) 2/3 inch (8.8mm * 6.6mm)");
  EXPECT_EQ(row(5), "      Enter selection: ( 2/3 is default )");
  EXPECT_EQ(colours(3).back(), 'a');
}

TEST_F(FormatConversionTest, LensesOutsideOneTo400AreAskedAgain) {
  terminal.type(" a0.5\r401\r8\r");
  ASSERT_TRUE(runUntilWait());
  EXPECT_EQ(row(8), "                8.00 mm                        10.99 mm");
  int asked = 0;
  for (const auto& snapshot : terminal.snapshots()) {
    if (testing_support::rowText(snapshot.screen, 3) == "             Enter lens size (in mm)?") ++asked;
  }
  EXPECT_EQ(asked, 3);
}

// The three scripts run one after another on the same terminal. The first ends waiting on the
// result, the second leaves it with Space after a passed-over q, and the third leaves from the
// introduction.
TEST_F(FormatConversionTest, OnlySpaceLeavesTheResultAndQTheIntroduction) {
  terminal.type(" a8\rqQ\r");
  EXPECT_TRUE(runUntilWait());
  terminal.type(" a8\rq ");
  EXPECT_FALSE(runUntilWait());
  terminal.type("xq");
  EXPECT_FALSE(runUntilWait());
  EXPECT_TRUE(terminal.scriptDone());
}

}  // namespace
