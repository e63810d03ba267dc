/*
 * Runs the same checks over the introductions of all four calculator pages: the box, its colours,
 * the hint, the keys that are ignored and leaving with Q. Each table entry pairs a way to start a
 * page with the rows that differ, so a test walks the list and treats the pages alike. Every
 * script here stops at or before the introduction's exit and never reaches a question.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "calc/calculator_pages.hpp"
#include "calc/introduction_page.hpp"
#include "console/box_page.hpp"
#include "desk_fixture.hpp"

using calc::Entry;
using console::KeyCode;
using console::ScriptedTerminal;

namespace {

struct IntroductionTest : calc_test::DeskFixture {
  struct Page {
    const char* name;
    std::function<void()> run;
    int hintRow;
    int bottomRow;
    const char* secondBoxLine;
    bool pausesBeforePolling;
  };
  // The callables hold references to the fixture's desk and console, so they must not outlive the
  // test that asked for them.
  std::vector<Page> pages() {
    return {
        {"focal length", [&] { calc::runFocalLengthCalculator(desk); }, 17, 20,
         "   |       This program calculates the focal length of a lens (in mm)       |", true},
        {"field of view", [&] { calc::runFieldOfViewCalculator(desk, Entry::Menu); }, 17, 20,
         "   |       This program calculates the field of view of a lens              |", true},
        {"depth of field", [&] { calc::runDepthOfFieldCalculator(desk, Entry::Menu); }, 21, 23,
         "   |       When a lens is focussed on an object, other objects which        |", true},
        {"format conversion", [&] { calc::runFormatConversion(console); }, 16, 18,
         "   |       This program converts between the 1/2 inch Format and the        |", false},
    };
  }
};

TEST_F(IntroductionTest, BoxedPagesWithTheHintInsideAndOtherKeysIgnored) {
  const std::string border = console::boxBorder();
  std::string hintLine = console::boxLine();
  // String index 17 is screen column 18, because strings count from 0 and screen cells from 1.
  hintLine.replace(17, calc::introductionHint.size(), calc::introductionHint);

  for (const Page& page : pages()) {
    SCOPED_TRACE(page.name);
    // A new terminal drops the snapshots of the page before, so the first snapshot and the count
    // of waits belong to this page.
    terminal = ScriptedTerminal();
    terminal.type("x\r").press(KeyCode::extended(KeyCode::F1)).press(KeyCode::extended(KeyCode::Up));
    ASSERT_TRUE(waitsAfter(page.run));

    EXPECT_EQ(row(3), border);
    EXPECT_EQ(row(page.bottomRow), border);
    // The border covers columns 5 to 76, while the side walls checked below stand one column
    // further out, at 4 and 77.
    EXPECT_EQ(colours(3), "...." + std::string(72, '9'));
    EXPECT_EQ(colours(page.bottomRow), "...." + std::string(72, '9'));
    EXPECT_EQ(row(5), page.secondBoxLine);
    for (int r = 4; r < page.bottomRow; ++r) {
      const std::string text = testing_support::fullRow(console.screen(), r);
      EXPECT_EQ(text[3], '|') << r;
      EXPECT_EQ(text[76], '|') << r;
      EXPECT_EQ(console.screen().at(r, 4).colour, 11) << r;
      EXPECT_EQ(console.screen().at(r, 77).colour, 11) << r;
    }
    EXPECT_EQ(row(page.hintRow), hintLine);
    EXPECT_EQ(console.screen().at(page.hintRow, 18).colour, 3);
    EXPECT_EQ(console.screen().at(page.hintRow, 58).colour, 3);
    EXPECT_EQ(row(page.bottomRow + 1), "");

    // Four ignored keys and the wait after them, each on the same page.
    std::size_t keyWaits = 0;
    // Every snapshot must equal the final screen, which shows that none of the four keys changed
    // the page.
    for (const auto& snapshot : terminal.snapshots()) {
      EXPECT_EQ(snapshot.screen, console.screen());
      if (snapshot.kind == ScriptedTerminal::WaitKind::Key) ++keyWaits;
    }
    EXPECT_EQ(keyWaits, 5U);
    // The first wait tells how the page reads its keys: three pages pause before they look for
    // one, while the format conversion waits for a key directly.
    EXPECT_EQ(terminal.snapshots().front().kind == ScriptedTerminal::WaitKind::Pause,
              page.pausesBeforePolling);
  }
}

TEST_F(IntroductionTest, QInEitherCaseLeavesAtOnce) {
  for (const Page& page : pages()) {
    for (const char* keys : {"q", "Q"}) {
      terminal.type(keys);
      EXPECT_FALSE(waitsAfter(page.run)) << page.name << " " << keys;
    }
  }
  EXPECT_EQ(context.formatKey, 0);
}

}  // namespace
