/*
 * Drives the depth of field calculator with scripted keys and compares the rows and colours it
 * leaves on the screen. Entry::Menu goes through the format, distance and lens questions before
 * the F-stop, while Entry::FollowOn takes those answers from the shared context and starts at the
 * F-stop page. A script that runs out while the page waits for input leaves that page on the
 * screen to be examined; a script that ends the page is judged by the Next value it returns.
 */
#include "optics/depth_of_field.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calc/calculator_pages.hpp"
#include "desk_fixture.hpp"

using calc::Entry;
using calc::Next;
using console::KeyCode;
using optics::UnitsMode;

namespace {

struct DepthOfFieldTest : calc_test::DeskFixture {
  // True means the page was still waiting when the keys ran out, so the screen shows what a user
  // would be looking at. False means the page returned by itself.
  bool runUntilWait(Entry entry = Entry::Menu) {
    return waitsAfter([&] { calc::runDepthOfFieldCalculator(desk, entry); });
  }
};

TEST_F(DepthOfFieldTest, ShowsTheNearAndFarLimitsOfSharpFocus) {
  // Each script is a space, the format key, the distance, the lens and the F-stop key. In the
  // second case the hyperfocal distance is about 8 * 8 / (1.4 * 0.015) = 3048 mm, well short of
  // the 10 metres focused at, hence the infinite far limit.
  const struct {
    UnitsMode units;
    const char* script;
    const char *focusLine, *nearLine, *farLine;
  } cases[] = {
      // 50 mm at f/1.8 focused at 10 metres is sharp from 9.03 to 11.20 metres.
      {UnitsMode::Metric, " b10\r50\rb",
       "      A  50.0 mm lens focused at a distance of    10.00 metres with an",
       "      F Stop of   1.8 will also be in focus from     9.03 metres away", "      to    11.20 metres"},
      // Enter is the 1/2 inch format; beyond the hyperfocal distance the far limit is infinite.
      {UnitsMode::Metric, " \r10\r8\rA",
       "      A   8.0 mm lens focused at a distance of    10.00 metres with an",
       "      F Stop of   1.4 will also be in focus from     2.34 metres away", "      to infinity"},
      {UnitsMode::Imperial, " c30\r12\ra",
       "      A  12.0 mm lens focused at a distance of    30.00 feet with an",
       "      F Stop of   1.4 will also be in focus from    10.82 feet away", "      to infinity"},
      {UnitsMode::Metric, " b5\r50\rc22\r",
       "      A  50.0 mm lens focused at a distance of     5.00 metres with an",
       "      F Stop of  22.0 will also be in focus from     3.03 metres away", "      to    14.61 metres"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    units = c.units;
    terminal.type(c.script);
    ASSERT_TRUE(runUntilWait());
    EXPECT_EQ(row(3), c.focusLine);
    EXPECT_EQ(row(5), c.nearLine);
    EXPECT_EQ(row(7), c.farLine);
    EXPECT_EQ(row(9), "      (F)ield of View is available");
    EXPECT_EQ(row(11), "      Hit Spacebar to continue");
    EXPECT_EQ(colours(3).back(), 'b');
    EXPECT_EQ(colours(7).back(), 'b');
    EXPECT_EQ(colours(9).back(), '9');
    EXPECT_EQ(colours(11).back(), 'c');
    EXPECT_EQ(context.unitWord, optics::unitWord(c.units));
  }
  // Nothing of a depth of field goes into the chart.
  EXPECT_EQ(chart.nextChartRow(), 1);
}

// A larger circle of confusion moves the near limit away from the 2 metres focused at: 1.97 for
// format a, 1.96 for the default and 1.92 for d.
TEST_F(DepthOfFieldTest, TheFormatPageWordsItsDefaultShorterAndSetsTheCircleOfConfusion) {
  // 2 m with a 50 mm lens at f/1.8: the circle of confusion alone sets the near limit.
  const struct {
    char key;
    const char* nearLine;
  } cases[] = {
      {'\r', "      F Stop of   1.8 will also be in focus from     1.96 metres away"},
      {'a', "      F Stop of   1.8 will also be in focus from     1.97 metres away"},
      {'d', "      F Stop of   1.8 will also be in focus from     1.92 metres away"},
  };
  for (const auto& c : cases) {
    terminal.type(" ").type(std::string(1, c.key)).type("2\r50\rb");
    ASSERT_TRUE(runUntilWait());
    // The key is printed as a number because one of them is a carriage return.
    EXPECT_EQ(row(5), c.nearLine) << int(c.key);
  }
  // By now the screen shows the last result, so the format page has to be looked up among the
  // snapshots.
  const auto formatPage =
      std::find_if(terminal.snapshots().begin(), terminal.snapshots().end(), [](const auto& s) {
        return testing_support::rowText(s.screen, 3).starts_with("            Select image format");
      });
  ASSERT_NE(formatPage, terminal.snapshots().end());
  EXPECT_EQ(testing_support::rowText(formatPage->screen, 7),
            "            Enter selection: ( 1/2 is default )");
}

TEST_F(DepthOfFieldTest, TheFStopPageIgnoresOtherKeysAndAsksForItsOwnValueBelow) {
  // Stands for an earlier calculation: 1/2 inch format, 10 metres (10000 mm) and a 50 mm lens. The
  // follow-on entry asks for none of these again.
  context = {'b', 0.5f, "metres", 10, 10000, 50, 0, 0, 0, 0};
  terminal.type("xd\r").press(KeyCode::extended(KeyCode::F3)).type("c");
  ASSERT_TRUE(runUntilWait(Entry::FollowOn));
  EXPECT_EQ(row(3), "            Select the lens F-Stop:");
  EXPECT_EQ(row(5), "            (a)  f/1.4");
  EXPECT_EQ(row(6), "            (b)  f/1.8");
  EXPECT_EQ(row(7), "            (c)  Select your own value for F-Stop");
  EXPECT_EQ(row(9), "            Enter Choice :");
  EXPECT_EQ(row(10), "");
  EXPECT_EQ(row(11), "            Enter F-Stop Value?");
  EXPECT_EQ(colours(3).back(), '3');
  EXPECT_EQ(colours(5).back(), 'b');
  EXPECT_EQ(colours(9).back(), '9');
  EXPECT_EQ(colours(11).back(), '3');
  // The keys before c left the page as it was.
  const auto& snapshots = terminal.snapshots();
  // One snapshot for each of the five keys x, d, Enter, F3 and c, and one for the wait at the
  // value prompt. Snapshots 1 to 4 were taken after the ignored keys, so they must equal snapshot
  // 0.
  ASSERT_EQ(snapshots.size(), 6U);
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(snapshots[i].screen, snapshots[0].screen) << i;
}

TEST_F(DepthOfFieldTest, ArithmeticFailuresInTheFormulasEndThePage) {
  context = {'b', 0.5f, "metres", 10, 10000, 50, 0, 0, 0, 0};
  terminal.type("c0\r");
  EXPECT_THROW(calc::runDepthOfFieldCalculator(desk, Entry::FollowOn), optics::ArithmeticFailure);

  // Focused exactly at the hyperfocal distance the far limit divides by zero.
  context.distanceMm = optics::depthOfField(50, 2, 0.015f, 1, UnitsMode::Metric).hyperfocalMm;
  // The F-stop typed here has to be the 2 used to work out the distance above, as the hyperfocal
  // distance changes with it.
  terminal.type("c2\r");
  EXPECT_THROW(calc::runDepthOfFieldCalculator(desk, Entry::FollowOn), optics::ArithmeticFailure);
}

TEST_F(DepthOfFieldTest, RefusedDistancesAndLensesAreAskedAgain) {
  // Distances 0 and -5 are refused and 0.1 is taken; then lenses 0.9 and 400.5 are refused and 400
  // is taken. The final b picks f/1.8.
  terminal.type(" b0\r-5\r0.1\r0.9\r400.5\r400\rb");
  ASSERT_TRUE(runUntilWait());
  EXPECT_EQ(context.distance, 0.1f);
  EXPECT_EQ(context.distanceMm, 100.0f);
  EXPECT_EQ(context.lensMm, 400.0f);
  EXPECT_EQ(row(3), "      A 400.0 mm lens focused at a distance of     0.10 metres with an");
}

TEST_F(DepthOfFieldTest, ResultKeys) {
  context = {'b', 0.5f, "metres", 10, 10000, 50, 0, 0, 0, 0};
  // The b picks f/1.8 and brings up the result, where q and Enter do nothing and F leaves.
  terminal.type("bq\rF");
  EXPECT_EQ(calc::runDepthOfFieldCalculator(desk, Entry::FollowOn), Next::FieldOfViewStep);
  terminal.type("bf");
  EXPECT_EQ(calc::runDepthOfFieldCalculator(desk, Entry::FollowOn), Next::FieldOfViewStep);
  terminal.type("b ");
  EXPECT_EQ(calc::runDepthOfFieldCalculator(desk, Entry::FollowOn), Next::MainMenu);
  terminal.type("Q");
  EXPECT_EQ(calc::runDepthOfFieldCalculator(desk, Entry::Menu), Next::MainMenu);
  // Every key was read, including the q and Enter that the result page passed over.
  EXPECT_TRUE(terminal.scriptDone());
}

}  // namespace
