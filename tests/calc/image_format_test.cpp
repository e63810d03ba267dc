/*
 * Tests the format selection page that the calculators share. The page draws the choices, waits
 * until a letter or Enter picks one, stores the format's key and inches in the context, and
 * returns the table entry that holds the sensor size and circle of confusion. A caller needs that
 * returned entry for the sensor size, while later pages can look the format up again from the
 * stored key.
 */
#include "calc/image_format.hpp"

#include <gtest/gtest.h>

#include "desk_fixture.hpp"

using console::KeyCode;

namespace {

struct FormatPageTest : calc_test::DeskFixture {};

TEST_F(FormatPageTest, DrawsTheChoicesInLightRed) {
  terminal.type("c");
  const optics::ImageFormat& format = calc::selectImageFormat(console, context);
  EXPECT_EQ(format.key, 'c');
  // The first snapshot is the page as drawn, before the key is read.
  const console::Screen& page = terminal.snapshots().front().screen;
  EXPECT_EQ(testing_support::rowText(page, 3),
            "            Select image format (a) 1/3 inch (4.8mm * 3.6mm)");
  EXPECT_EQ(testing_support::rowText(page, 4),
            "                            or  (b) 1/2 inch (6.4mm * 4.8mm)");
  EXPECT_EQ(testing_support::rowText(page, 5),
            "                            or  (c) 2/3 inch (8.8mm * 6.6mm)");
  EXPECT_EQ(testing_support::rowText(page, 6),
            "                            or  (d) 1.0 inch (12.7mm * 9.525mm)");
  EXPECT_EQ(testing_support::rowText(page, 7), "            Enter selection: ( 1/2 inch is default )");
  for (int row = 3; row <= 7; ++row) {
    // A dot marks a blank cell, so this accepts gaps and light red text and rejects other colours.
    EXPECT_EQ(testing_support::colourRow(page, row).find_first_not_of(".c"), std::string::npos) << row;
  }
}

TEST_F(FormatPageTest, TheDepthOfFieldPageWordsTheDefaultShorter) {
  terminal.type("\r");
  calc::selectImageFormat(console, context, calc::FormatPage::DepthOfField);
  EXPECT_EQ(testing_support::rowText(terminal.snapshots().front().screen, 7),
            "            Enter selection: ( 1/2 is default )");
}

// The stored values are compared exactly, with no tolerance, since the page must pass on the
// table's own numbers, such as 0.333333 for 1/3 inch.
TEST_F(FormatPageTest, KeysSelectTheirRowInEitherCaseAndEnterTheDefault) {
  const struct {
    char key;
    char formatKey;
    float sensorWidthMm, sensorHeightMm, formatInches, circleOfConfusionMm;
  } cases[] = {
      {'\r', 'b', 6.4f, 4.8f, 0.5f, 0.015f},     {'a', 'a', 4.8f, 3.6f, 0.333333f, 0.011f},
      {'A', 'a', 4.8f, 3.6f, 0.333333f, 0.011f}, {'b', 'b', 6.4f, 4.8f, 0.5f, 0.015f},
      {'C', 'c', 8.8f, 6.6f, 0.666667f, 0.02f},  {'d', 'd', 12.7f, 9.525f, 1.0f, 0.03f},
      {'D', 'd', 12.7f, 9.525f, 1.0f, 0.03f},
  };
  for (const auto& c : cases) {
    terminal.type(std::string(1, c.key));
    const optics::ImageFormat& format = calc::selectImageFormat(console, context);
    // Printing the key as a number keeps a failure message readable when the key is Enter.
    EXPECT_EQ(context.formatKey, c.formatKey) << int(c.key);
    EXPECT_EQ(context.formatInches, c.formatInches) << int(c.key);
    EXPECT_EQ(format.sensorWidthMm, c.sensorWidthMm) << int(c.key);
    EXPECT_EQ(format.sensorHeightMm, c.sensorHeightMm) << int(c.key);
    EXPECT_EQ(format.circleOfConfusionMm, c.circleOfConfusionMm) << int(c.key);
    // Comparing addresses shows that the page returns the table entry itself and not a copy. The
    // lookup is given B for Enter, since the default belongs to the page and not to the table.
    EXPECT_EQ(&optics::imageFormat(c.key == '\r' ? 'B' : c.key), &format) << int(c.key);
  }
}

TEST_F(FormatPageTest, OtherKeysAreIgnored) {
  // Space, q and Escape are among the ignored keys, so this page has no way out without a choice.
  terminal.type("e5 q").press(KeyCode::character(KeyCode::escape)).press(KeyCode::extended(KeyCode::F1));
  terminal.press(KeyCode::extended(KeyCode::Down));
  EXPECT_TRUE(waitsAfter([&] { calc::selectImageFormat(console, context); }));
  EXPECT_EQ(context.formatKey, 0);
  EXPECT_EQ(context.formatInches, 0.0f);
  // No ignored key may redraw or mark the page, so each later snapshot must equal the first.
  for (const auto& snapshot : terminal.snapshots())
    EXPECT_EQ(snapshot.screen, terminal.snapshots().front().screen);

  // A valid key must still work after a run that ended without a choice.
  terminal.type("d");
  calc::selectImageFormat(console, context);
  EXPECT_EQ(context.formatKey, 'd');
}

}  // namespace
