/*
 * Plays key scripts into the field of view calculator and checks the screen, the returned page,
 * the context and the chart. A script follows the pages in order: Space leaves the introduction, a
 * letter or Enter picks the format, then distance and lens each end with Enter. Each field side is
 * the sensor side times distance over lens. Context, units and chart live in the fixture and carry
 * over between runs inside one test.
 */
#include <gtest/gtest.h>

#include <string>

#include "calc/calculator_pages.hpp"
#include "desk_fixture.hpp"

using calc::Entry;
using calc::Next;
using optics::UnitsMode;

namespace {

struct FieldOfViewTest : calc_test::DeskFixture {
  // True means the keys ran out while the page was still waiting for input; false means the page
  // returned.
  bool runUntilWait(Entry entry = Entry::Menu) {
    return waitsAfter([&] { calc::runFieldOfViewCalculator(desk, entry); });
  }
};

TEST_F(FieldOfViewTest, ShowsWhatTheTypedLensSeesAndRecordsIt) {
  // After the two screen lines come format in inches, distance as typed, distance in mm, lens, and
  // the field in the typed unit. For the second case 100 feet is 30480 mm, and 6.4 * 30480 / 25 =
  // 7802.88 mm, which is 25.6 feet.
  const struct {
    const char* script;
    FieldResultFigures figures;
  } cases[] = {
      // A 50 mm lens on a 2/3 inch camera at 20 metres sees 3.52 by 2.64 metres.
      {" c20\r50\r",
       {UnitsMode::Metric, "           A  50.0 mm lens at    20.00 metres will see",
        "           an area     3.520 metres wide by     2.640 metres high", 0.666667f, 20, 20000, 50, 3.52f,
        2.64f}},
      // Enter on the format page is 1/2 inch.
      {" \r100\r25\r",
       {UnitsMode::Imperial, "           A  25.0 mm lens at   100.00 feet will see",
        "           an area    25.600 feet wide by    19.200 feet high", 0.5f, 100, 30480, 25, 25.6f, 19.2f}},
      {" D1\r400\r",
       {UnitsMode::Metric, "           A 400.0 mm lens at     1.00 metres will see",
        "           an area     0.032 metres wide by     0.024 metres high", 1, 1, 1000, 400, 0.03175f,
        0.0238125f}},
      {" b1\r1\r",
       {UnitsMode::Metric, "           A   1.0 mm lens at     1.00 metres will see",
        "           an area     6.400 metres wide by     4.800 metres high", 0.5f, 1, 1000, 1, 6.4f, 4.8f}},
      // The lens is used as typed, not matched to a standard lens.
      {" b10\r33.3\r",
       {UnitsMode::Metric, "           A  33.3 mm lens at    10.00 metres will see",
        "           an area     1.922 metres wide by     1.441 metres high", 0.5f, 10, 10000, 33.3f,
        1.921922f, 1.441441f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // Without this reset a case would record into the next chart row and start from the values of
    // the case before it.
    context = {};
    chart = {};
    units = c.figures.units;
    terminal.type(c.script);
    ASSERT_TRUE(runUntilWait());
    expectFieldResult(3, c.figures);
  }
}

TEST_F(FieldOfViewTest, LensesOutsideOneTo400AreAskedAgainOnAClearedPage) {
  terminal.type(" b4\r0.5\r401\r0.99\r400.5\r400\r");
  ASSERT_TRUE(runUntilWait());
  EXPECT_EQ(context.lensMm, 400.0f);
  // Four refusals and the accepted 400 make five prompts. Each one on row 3 with row 4 blank shows
  // that the page was cleared, not continued further down.
  int asked = 0;
  for (const auto& snapshot : terminal.snapshots()) {
    if (testing_support::rowText(snapshot.screen, 3) != "             Enter lens size (in mm)?") continue;
    ++asked;
    EXPECT_EQ(testing_support::rowText(snapshot.screen, 4), "");
    EXPECT_EQ(testing_support::colourRow(snapshot.screen, 3).back(), '9');
  }
  EXPECT_EQ(asked, 5);
}

TEST_F(FieldOfViewTest, FromTheDepthOfFieldTheResultComesAtOnce) {
  context.formatKey = 'c';
  context.formatInches = 0.666667f;
  context.unitWord = "metres";
  context.distance = 20;
  context.distanceMm = 20000;
  context.lensMm = 50;
  ASSERT_TRUE(runUntilWait(Entry::FollowOn));
  // A single wait means that no introduction or question came before the result.
  ASSERT_EQ(terminal.snapshots().size(), 1U);
  EXPECT_EQ(row(3), "           A  50.0 mm lens at    20.00 metres will see");
  EXPECT_EQ(row(5), "           an area     3.520 metres wide by     2.640 metres high");
  EXPECT_EQ(chart.listedRowCount(), 1);
  EXPECT_EQ(chart.chartRow(1).lensMm, 50.0f);
}

TEST_F(FieldOfViewTest, LeavingWithDKeepsTheEarlierFieldSpaceAndMReplaceIt) {
  const struct {
    char key;
    Next next;
    float lastWidthMm, lastHeightMm;
  } cases[] = {
      {'d', Next::DepthOfFieldStep, 111, 222},
      {'M', Next::MonitorView, 3200, 2400},
      {' ', Next::MainMenu, 3200, 2400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    context.lastFieldWidthMm = 111;
    context.lastFieldHeightMm = 222;
    // The result page passes over f and q. The new field is 6.4 * 4000 / 8 = 3200 mm by 4.8 * 4000
    // / 8 = 2400 mm, and D must leave 111 and 222 in place.
    terminal.type(" b4\r8\rfq").type(std::string(1, c.key));
    EXPECT_EQ(calc::runFieldOfViewCalculator(desk, Entry::Menu), c.next);
    EXPECT_EQ(context.lastFieldWidthMm, c.lastWidthMm);
    EXPECT_EQ(context.lastFieldHeightMm, c.lastHeightMm);
  }
}

TEST_F(FieldOfViewTest, AnOverflowingFieldFailsAndRecordsNothing) {
  context.lastFieldWidthMm = 111;
  // 1e35 metres is 1e38 mm, which a float still holds, but multiplying by the 12.7 mm sensor width
  // passes its limit of about 3.4e38.
  terminal.type(" d1e35\r1\r");
  EXPECT_THROW(calc::runFieldOfViewCalculator(desk, Entry::Menu), optics::ArithmeticFailure);
  EXPECT_EQ(chart.nextChartRow(), 1);
  EXPECT_EQ(context.lastFieldWidthMm, 111.0f);
}

}  // namespace
