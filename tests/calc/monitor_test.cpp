/*
 * Tests the two pages that relate a calculated field to a monitor. The monitor view takes lens,
 * distance, unit word and field height from the context; the magnification page takes the last
 * kept field width and height, which a result left with D does not replace. A test therefore runs
 * the field of view calculator first or fills the context by hand, then opens the page and picks a
 * monitor.
 */
#include <gtest/gtest.h>

#include <string>

#include "calc/calculator_pages.hpp"
#include "desk_fixture.hpp"

using calc::Entry;
using calc::Next;
using optics::UnitsMode;

namespace {

struct MonitorTest : calc_test::DeskFixture {
  // A field of view result on 1/2 inch at 4 metres, left with M or Space.
  void fieldOfViewWith(const char* lens, char leavingKey) {
    terminal.type(" b4\r").type(lens).type("\r").type(std::string(1, leavingKey));
    calc::runFieldOfViewCalculator(desk, Entry::Menu);
  }
  bool monitorViewUntilWait() {
    return waitsAfter([&] { calc::runMonitorView(desk); });
  }
  bool magnificationUntilWait() {
    return waitsAfter([&] { calc::runMonitorMagnification(desk); });
  }
};

TEST_F(MonitorTest, TheMonitorViewPage) {
  fieldOfViewWith("8", 'm');
  terminal.type("xB");
  ASSERT_TRUE(monitorViewUntilWait());
  EXPECT_EQ(row(3), "    Select Monitor size");
  EXPECT_EQ(row(5), "    (a) 9 Inch Monitor");
  EXPECT_EQ(row(6), "    (b) 12 Inch Monitor");
  EXPECT_EQ(row(7), "    (c) 13 Inch Monitor");
  EXPECT_EQ(row(9), "  When using a    8.00 mm Lens at a distance of    4.00 metres");
  // The field is 4.8 * 4 / 8 = 2.4 metres high. The person is reckoned as 6 feet, 1.8288 metres,
  // although the line prints 1.82, and the 12 inch monitor's picture as 8 inches, 20.32 cm: 1.8288
  // / 2.4 * 20.32 = 15.48.
  EXPECT_EQ(row(10), "  a 1.82 m tall person would appear approximately  15.48 cm tall");
  EXPECT_EQ(row(11), "  on a 12  Inch monitor");
  EXPECT_EQ(row(14), "  Hit Spacebar to continue");
  EXPECT_EQ(colours(3).back(), 'b');
  EXPECT_EQ(colours(5).back(), '9');
  EXPECT_EQ(colours(9).back(), 'b');
  EXPECT_EQ(colours(11).back(), 'b');
  EXPECT_EQ(colours(14).back(), '9');
}

TEST_F(MonitorTest, APersonTallerThanTheFieldIsShownInPartWhateverTheMonitor) {
  // A 16 mm lens halves the field height to 1.2 metres, so 1.8288 / 1.2 = 1.52 screens are needed
  // and 1.2 / 1.8288 = 65.62 percent is seen. The monitor size cancels out, which is why one text
  // serves all three keys.
  fieldOfViewWith("16", 'm');
  for (const char key : {'a', 'b', 'C'}) {
    terminal.type(std::string(1, key));
    ASSERT_TRUE(monitorViewUntilWait());
    EXPECT_EQ(row(9), "  When using a   16.00 mm Lens at a distance of    4.00 metres") << key;
    EXPECT_EQ(row(10), "  an average height person would be  1.52 times bigger than the screen") << key;
    EXPECT_EQ(row(11), "  In other words we see  65.62 percent of this person's height") << key;
    EXPECT_EQ(row(12), "") << key;
  }
}

TEST_F(MonitorTest, ThePersonFitsWhenTheFieldIsJustAsTall) {
  units = UnitsMode::Imperial;
  context.lensMm = 12;
  context.distance = 20;
  context.unitWord = "feet";
  // Setting the height by hand makes it exactly the person's 6 feet. The person then fills the
  // picture, so the printed size is the picture height itself, 8 inches for both the 12 and 13
  // inch monitors.
  context.fieldHeight = 6;
  const struct {
    char key;
    const char *sizeLine, *monitorLine;
  } cases[] = {
      {'a', "  a 6 foot tall person would appear approximately   5.75 Inches tall", "  on a 9  Inch monitor"},
      {'b', "  a 6 foot tall person would appear approximately   8.00 Inches tall",
       "  on a 12  Inch monitor"},
      {'c', "  a 6 foot tall person would appear approximately   8.00 Inches tall",
       "  on a 13  Inch monitor"},
  };
  for (const auto& c : cases) {
    // Space ends the page, and the rows are read after it returns, so the result has to stay on
    // the screen.
    terminal.type(std::string(1, c.key)).type(" ");
    calc::runMonitorView(desk);
    EXPECT_EQ(row(9), "  When using a   12.00 mm Lens at a distance of   20.00 feet") << c.key;
    EXPECT_EQ(row(10), c.sizeLine) << c.key;
    EXPECT_EQ(row(11), c.monitorLine) << c.key;
  }
}

TEST_F(MonitorTest, MagnificationOfTheLastFieldLeftWithSpaceOrM) {
  fieldOfViewWith("8", ' ');
  // A later result left with D does not replace the field.
  fieldOfViewWith("16", 'd');
  const struct {
    char key;
    const char* line;
  } cases[] = {
      {'a', "  Magnification is   0.057 times using a  9 Inch monitor"},
      {'B', "  Magnification is   0.076 times using a 12 Inch monitor"},
      {'c', "  Magnification is   0.083 times using a 13 Inch monitor"},
  };
  for (const auto& c : cases) {
    terminal.type("x").type(std::string(1, c.key));
    ASSERT_TRUE(magnificationUntilWait());
    EXPECT_EQ(row(3), "Magnification is calculated by measuring the field of view");
    EXPECT_EQ(row(4), "and the monitor size. The ratio of monitor / field of view");
    EXPECT_EQ(row(5), "is the magnification factor.");
    EXPECT_EQ(row(7), "    Select Monitor size");
    EXPECT_EQ(row(9), "    (a) 9 Inch Monitor");
    EXPECT_EQ(row(11), "    (c) 13 Inch Monitor");
    EXPECT_EQ(row(15), c.line) << c.key;
    EXPECT_EQ(row(17), "           Hit Spacebar to continue");
    EXPECT_EQ(colours(3).back(), 'b');
    EXPECT_EQ(colours(7).back(), '9');
    EXPECT_EQ(colours(9).back(), 'c');
    EXPECT_EQ(colours(15).back(), 'b');
    EXPECT_EQ(colours(17).back(), 'b');
  }
  terminal.type("a ");
  EXPECT_FALSE(magnificationUntilWait());
}

// With no result left by Space or M the kept width and height are both 0, so the ratio has nothing
// to divide by, and the page must throw before it writes the result line.
TEST_F(MonitorTest, MagnificationWithNoFieldStoredFails) {
  terminal.type("a");
  EXPECT_THROW(calc::runMonitorMagnification(desk), optics::ArithmeticFailure);
  EXPECT_EQ(row(15), "");
}

}  // namespace
