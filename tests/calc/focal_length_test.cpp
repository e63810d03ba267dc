/*
 * Scripts the focal length calculator and checks the lens it proposes, what that lens sees, the
 * page it hands over to and what stays in the context and chart. Format, distance and a known
 * width or height give an exact focal length; the nearest standard lens replaces it, and the field
 * is then worked out from that lens. Refused answers are tested apart from failures, because the
 * page asks again after the first and throws on the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>

#include "calc/calculator_pages.hpp"
#include "desk_fixture.hpp"

using calc::Next;
using console::KeyCode;
using optics::UnitsMode;

namespace {

struct FocalLengthTest : calc_test::DeskFixture {
  bool runUntilWait() {
    return waitsAfter([&] { calc::runFocalLengthCalculator(desk); });
  }
};

TEST_F(FocalLengthTest, ProposesTheNearestStandardLensShowsWhatItSeesAndRecordsIt) {
  // The exact focal length is sensor side times distance over object side. The first case gives
  // 6.4 * 50 / 10 = 32 mm and proposes 25 mm, so the area line shows the 12.8 feet that 25 mm
  // sees, not the 10 feet asked for. With a height on the 1 inch format, 9.525 * 10 / 2 = 47.625
  // mm proposes 50 mm.
  const struct {
    const char* script;
    const char* headline;
    char formatKey;
    FieldResultFigures figures;
  } cases[] = {
      // A 1/2 inch camera at 50 feet framing 10 feet wide proposes 25 mm.
      {" b50\rw10\r",
       "           The lens should have a focal length of  25.0 mm",
       'b',
       {UnitsMode::Imperial, "           A  25.0 mm lens at    50.00 feet will see",
        "           an area    12.800 feet  wide by     9.600 feet  high", 0.5f, 50, 15240, 25, 12.8f, 9.6f}},
      // A focal length equal to a standard lens proposes that lens.
      {" \r10\rw4\r",
       "           The lens should have a focal length of  16.0 mm",
       'b',
       {UnitsMode::Metric, "           A  16.0 mm lens at    10.00 metres will see",
        "           an area     4.000 metres  wide by     3.000 metres  high", 0.5f, 10, 10000, 16, 4, 3}},
      // Height known: the sensor height sets the lens, the width still the field width.
      {" b10\rH3\r",
       "           The lens should have a focal length of  16.0 mm",
       'b',
       {UnitsMode::Metric, "           A  16.0 mm lens at    10.00 metres will see",
        "           an area     4.000 metres  wide by     3.000 metres  high", 0.5f, 10, 10000, 16, 4, 3}},
      {" d10\rh2\r",
       "           The lens should have a focal length of  50.0 mm",
       'd',
       {UnitsMode::Metric, "           A  50.0 mm lens at    10.00 metres will see",
        "           an area     2.540 metres  wide by     1.905 metres  high", 1, 10, 10000, 50, 2.54f,
        1.905f}},
      {" A20\rW5\r",
       "           The lens should have a focal length of  16.0 mm",
       'a',
       {UnitsMode::Imperial, "           A  16.0 mm lens at    20.00 feet will see",
        "           an area     6.000 feet  wide by     4.500 feet  high", 0.333333f, 20, 6096, 16, 6, 4.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // Starting empty puts each result in chart row 1 and lets the zero checks on the last field
    // below speak for this run alone.
    context = {};
    chart = {};
    units = c.figures.units;
    terminal.type(c.script);
    ASSERT_TRUE(runUntilWait());

    EXPECT_EQ(row(3), c.headline);
    EXPECT_EQ(colours(3).back(), '3');
    // The proposed lens takes row 3, so the result lines, which the field of view page starts on
    // row 3, begin on row 6 here.
    expectFieldResult(6, c.figures);
    EXPECT_EQ(context.formatKey, c.formatKey);
    EXPECT_EQ(context.formatInches, c.figures.formatInches);
    // Kept for the magnification page only when the page is left.
    EXPECT_EQ(context.lastFieldWidthMm, 0.0f);
    EXPECT_EQ(context.lastFieldHeightMm, 0.0f);
  }
}

TEST_F(FocalLengthTest, FollowOnKeysHandOverAndOnlySpaceAndMKeepTheField) {
  const struct {
    char key;
    Next next;
    bool keepsField;
  } cases[] = {
      {'d', Next::DepthOfFieldStep, false}, {'D', Next::DepthOfFieldStep, false},
      {'m', Next::MonitorView, true},       {'M', Next::MonitorView, true},
      {' ', Next::MainMenu, true},
  };
  units = UnitsMode::Imperial;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    context.lastFieldWidthMm = 111;
    context.lastFieldHeightMm = 222;
    // Keys the result page does not offer come first and change nothing.
    terminal.type(" b50\rw10\rxq\r").press(KeyCode::extended(KeyCode::F1)).type(std::string(1, c.key));
    EXPECT_EQ(calc::runFocalLengthCalculator(desk), c.next);
    // The kept field belongs to the proposed 25 mm lens and is in mm although the page shows feet:
    // 6.4 * 15240 / 25 = 3901.44 and 4.8 * 15240 / 25 = 2926.08. After D the values set before the
    // run must survive.
    EXPECT_FLOAT_EQ(context.lastFieldWidthMm, c.keepsField ? 3901.44f : 111);
    EXPECT_FLOAT_EQ(context.lastFieldHeightMm, c.keepsField ? 2926.08f : 222);
  }
  // Every run records its own row, whatever key left it.
  EXPECT_EQ(chart.listedRowCount(), 5);
  EXPECT_EQ(chart.chartRow(5).lensMm, 25.0f);
}

TEST_F(FocalLengthTest, QOnTheIntroductionGoesBackToTheMenu) {
  for (const char* keys : {"q", "xQ"}) {
    terminal.type(keys);
    EXPECT_EQ(calc::runFocalLengthCalculator(desk), Next::MainMenu);
    // A used-up script shows that x was read and passed over before Q left the page.
    EXPECT_TRUE(terminal.scriptDone());
  }
  EXPECT_EQ(context.formatKey, 0);
}

TEST_F(FocalLengthTest, UnusableFocalLengthsFailAndRecordNothing) {
  const struct {
    const char* script;
    bool dataError;
  } cases[] = {
      {" a10\rw100\r", true},       // 0.48 mm: shorter than any lens
      {" d100\rh1\r", true},        // 952.5 mm: longer than the series
      {" b1e30\rw1e-30\r", false},  // beyond the float range
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    context.lastFieldWidthMm = 111;
    context.lastFieldHeightMm = 222;
    terminal.type(c.script);
    try {
      calc::runFocalLengthCalculator(desk);
      ADD_FAILURE() << "no failure";
    } catch (const optics::Failure& failure) {
      // Comparing typeid through the caught reference checks the exact class thrown; catching by
      // type alone would also accept a derived class.
      const std::type_info& expected =
          c.dataError ? typeid(optics::DataError) : typeid(optics::ArithmeticFailure);
      EXPECT_EQ(typeid(failure), expected);
    }
    // The chart is not reset between the cases, so row 1 has to stay free through all three
    // failures.
    EXPECT_EQ(chart.nextChartRow(), 1);
    EXPECT_EQ(chart.chartRow(1).formatInches, 0.0f);
    EXPECT_EQ(context.lastFieldWidthMm, 111.0f);
    EXPECT_EQ(context.lastFieldHeightMm, 222.0f);
  }
}

TEST_F(FocalLengthTest, ARefusedDistanceClearsThePageAndAsksAgain) {
  terminal.type(" b0\r-5\rxyz\r50\r");
  ASSERT_TRUE(runUntilWait());
  EXPECT_EQ(row(3), "            Do you know (W)idth or (H)eight of object");
  EXPECT_EQ(context.distance, 50.0f);
  // 0, -5 and xyz are refused and 50 is taken, which makes four prompts. The exact match on row 3
  // counts a prompt only while no answer stands beside it.
  int asked = 0;
  for (const auto& snapshot : terminal.snapshots()) {
    if (testing_support::rowText(snapshot.screen, 3) !=
        "            Enter distance to object to be viewed in metres?")
      continue;
    ++asked;
    EXPECT_EQ(testing_support::rowText(snapshot.screen, 4), "");
    EXPECT_EQ(testing_support::colourRow(snapshot.screen, 3).back(), 'a');
  }
  EXPECT_EQ(asked, 4);
}

TEST_F(FocalLengthTest, ARefusedSizeIsAskedAgainTwoLinesLowerOnTheSameScreen) {
  units = UnitsMode::Imperial;
  terminal.type(" b50\rwabc\r0\r10\r");
  ASSERT_TRUE(runUntilWait());
  EXPECT_EQ(row(3), "           The lens should have a focal length of  25.0 mm");

  const std::string prompt = "            Enter width of object to be viewed in feet?";
  // By now the result has replaced the question page, so the moment of the third prompt has to be
  // found in the snapshots. Row 12 equals the bare prompt only before 10 is typed after it.
  const auto third =
      std::find_if(terminal.snapshots().begin(), terminal.snapshots().end(),
                   [&](const auto& s) { return testing_support::rowText(s.screen, 12) == prompt; });
  ASSERT_NE(third, terminal.snapshots().end());
  const console::Screen& screen = third->screen;
  EXPECT_EQ(testing_support::rowText(screen, 3), "            Do you know (W)idth or (H)eight of object");
  // Refused answers stay beside their prompts, and two blank rows separate one prompt from the
  // next, which puts them on rows 6, 9 and 12.
  EXPECT_EQ(testing_support::rowText(screen, 6), prompt + " abc");
  EXPECT_EQ(testing_support::rowText(screen, 9), prompt + " 0");
  for (int empty : {4, 5, 7, 8, 10, 11, 13}) EXPECT_EQ(testing_support::rowText(screen, empty), "") << empty;
  EXPECT_EQ(testing_support::colourRow(screen, 3).back(), '3');
  EXPECT_EQ(testing_support::colourRow(screen, 12).back(), '9');
}

TEST_F(FocalLengthTest, TheWidthOrHeightChoiceIgnoresOtherKeys) {
  terminal.type(" b50\rx\r ").press(KeyCode::extended(KeyCode::F2));
  ASSERT_TRUE(runUntilWait());
  EXPECT_EQ(row(3), "            Do you know (W)idth or (H)eight of object");
  // The size prompt would appear on row 6, so a blank row proves that no key counted as a choice.
  // Enter has no default here, unlike on the format page.
  EXPECT_EQ(row(6), "");
}

}  // namespace
