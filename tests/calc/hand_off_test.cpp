/*
 * Checks what passes between calculator pages when one hands over to another. A page returns a
 * Next value and leaves its figures in the shared context; the following page, entered with
 * FollowOn, takes them from there and skips the questions already answered. The test plays the
 * dispatcher by checking each Next before it starts the page named.
 */
#include <gtest/gtest.h>

#include <string>

#include "calc/calculator_pages.hpp"
#include "desk_fixture.hpp"

using calc::Entry;
using calc::Next;
using optics::UnitsMode;

namespace {

struct HandOffTest : calc_test::DeskFixture {};

TEST_F(HandOffTest, DFromAFocalLengthCarriesTheProposedLensAndItsUnitWord) {
  units = UnitsMode::Imperial;
  terminal.type(" b50\rw10\rd");
  ASSERT_EQ(calc::runFocalLengthCalculator(desk), Next::DepthOfFieldStep);
  // The units mode changing afterwards does not change the calculation's word.
  units = UnitsMode::Metric;
  terminal.type("b");
  ASSERT_TRUE(waitsAfter([&] { calc::runDepthOfFieldCalculator(desk, Entry::FollowOn); }));
  // The last snapshot is the result, so the one before it shows the first thing the follow-on page
  // asked: the F-stop, with no question about format, distance or lens.
  EXPECT_EQ(testing_support::rowText(terminal.snapshots()[terminal.snapshots().size() - 2].screen, 3),
            "            Select the lens F-Stop:");
  EXPECT_EQ(row(3), "      A  25.0 mm lens focused at a distance of    50.00 feet with an");
}

TEST_F(HandOffTest, DepthOfFieldAndFieldOfViewAlternateWithoutEnd) {
  units = UnitsMode::Metric;
  // The loop below makes thousands of waits, and each would otherwise store a screen.
  terminal.keepSnapshots(false);
  terminal.type(" b10\r50\rbf");
  Next next = calc::runDepthOfFieldCalculator(desk, Entry::Menu);

  // As the dispatch loop runs them: each page returns before the next starts.
  constexpr int passes = 3000;
  for (int pass = 0; pass < passes; ++pass) {
    ASSERT_EQ(next, Next::FieldOfViewStep) << pass;
    terminal.type("d");
    next = calc::runFieldOfViewCalculator(desk, Entry::FollowOn);
    ASSERT_EQ(next, Next::DepthOfFieldStep) << pass;
    // Changing the F-stop and the case of F on alternate passes must not affect the figures
    // carried along.
    terminal.type(pass % 2 == 0 ? "af" : "bF");
    next = calc::runDepthOfFieldCalculator(desk, Entry::FollowOn);
  }
  EXPECT_TRUE(terminal.scriptDone());
  // Only the field of view page records. 3000 recordings fill the 15 rows exactly 200 times, so
  // row 1 is next; one more record from each depth of field run would make it row 2.
  EXPECT_EQ(chart.nextChartRow(), passes % 15 + 1);
  ASSERT_EQ(chart.listedRowCount(), 15);
  for (int r = 1; r <= 15; ++r) {
    const chart::ChartRow& recorded = chart.chartRow(r);
    EXPECT_EQ(recorded.formatInches, 0.5f) << r;
    EXPECT_EQ(recorded.lensMm, 50.0f) << r;
    EXPECT_EQ(recorded.distance, 10.0f) << r;
    // 6.4 * 10 / 50 = 1.28 and 4.8 * 10 / 50 = 0.96, the same in every row because no pass changes
    // the lens or distance.
    EXPECT_FLOAT_EQ(recorded.fieldWidth, 1.28f) << r;
    EXPECT_FLOAT_EQ(recorded.fieldHeight, 0.96f) << r;
    EXPECT_EQ(recorded.unitWord, "metres") << r;
  }
  EXPECT_EQ(context.formatKey, 'b');
  EXPECT_EQ(context.unitWord, "metres");
  EXPECT_EQ(context.distanceMm, 10000.0f);
  EXPECT_EQ(context.lensMm, 50.0f);
  EXPECT_FLOAT_EQ(context.fieldWidth, 1.28f);
  // Leaving with D every time kept nothing for the magnification page.
  EXPECT_EQ(context.lastFieldWidthMm, 0.0f);
  EXPECT_EQ(context.lastFieldHeightMm, 0.0f);

  terminal.type(" ");
  EXPECT_EQ(calc::runFieldOfViewCalculator(desk, Entry::FollowOn), Next::MainMenu);
  EXPECT_EQ(chart.nextChartRow(), (passes + 1) % 15 + 1);
  EXPECT_FLOAT_EQ(context.lastFieldWidthMm, 1280.0f);
  EXPECT_FLOAT_EQ(context.lastFieldHeightMm, 960.0f);
}

}  // namespace
