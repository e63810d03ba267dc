/*
 * Runs the program from its command tail to the main menu with scripted keys and checks which page
 * it reaches. An empty tail leads through the welcome screen and the units page, while accepted
 * tails can skip to the menu, show the clock or do both. Snapshots taken along the way let a test
 * look at pages that have since been replaced. A false result from run() goes with a script that
 * stops on a page, and Ending::Cleared with a program that quit.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/command_tail.hpp"
#include "support/program_flow.hpp"
#include "support/screen_dump.hpp"

using app::Ending;
using testing_support::golden;
using testing_support::ProgramFlow;
using testing_support::rowText;
using testing_support::showsMenu;

namespace {

const std::string welcomeHint = "  |                Enter (Q) to quit or Spacebar to acknowledge";

// Index 69 is column 70. The screen's own rowText is used because the helper of that name gives ""
// for a blank row, and substr beyond the end of a string throws.
bool clockShown(const console::Screen& screen) { return screen.rowText(1).substr(69, 8) == "09:05:00"; }

}  // namespace

TEST(StartUp, WelcomeThenUnitsThenMenuWithGoldenPages) {
  ProgramFlow flow;
  // The blank acknowledges the welcome screen and m selects metric on the units page.
  flow.terminal.type(" m");
  EXPECT_FALSE(flow.run());
  const auto& snapshots = flow.terminal.snapshots();
  ASSERT_GE(snapshots.size(), 3U);
  EXPECT_EQ(testing_support::dump(snapshots.front().screen),
            golden("welcome_screen", snapshots.front().screen));
  const auto units = std::find_if(snapshots.begin(), snapshots.end(), [](const auto& s) {
    return rowText(s.screen, 3) == "            Enter (I)mperial or (M)etric to select units";
  });
  // Stops here if the page never appeared, since the next line dereferences the iterator.
  ASSERT_NE(units, snapshots.end());
  EXPECT_EQ(testing_support::dump(units->screen), golden("units_page", units->screen));
  EXPECT_EQ(testing_support::dump(flow.screen()), golden("main_menu", flow.screen()));
}

// The tail has to match as a whole. "/m/t" and "/M/T" count but the mixed "/m/T" does not, nor
// does the reverse order "/t/m" or a trailing blank. A tail that does not match acts like an empty
// one: welcome screen, no clock.
TEST(StartUp, CommandTails) {
  const struct {
    const char* tail;
    bool menuFirst;
    bool clock;
  } cases[] = {
      {"", false, false},     {"/m", true, false},     {"/M", true, false},    {"/i", true, false},
      {"/I", true, false},    {"/t", false, true},     {"/T", false, true},    {"/m/t", true, true},
      {"/M/T", true, true},   {"/i/t", true, true},    {"/I/T", true, true},   {"/m/T", false, false},
      {"/M/t", false, false}, {"/m /t", false, false}, {"/t/m", false, false}, {"/m ", false, false},
      {"m", false, false},    {"/x", false, false},
  };
  for (const auto& c : cases) {
    ProgramFlow flow;
    EXPECT_FALSE(flow.run(c.tail));
    EXPECT_EQ(showsMenu(flow.screen()), c.menuFirst) << '"' << c.tail << '"';
    EXPECT_EQ(rowText(flow.screen(), 19).starts_with(welcomeHint), !c.menuFirst) << '"' << c.tail << '"';
    EXPECT_EQ(clockShown(flow.screen()), c.clock) << '"' << c.tail << '"';
  }
}

TEST(StartUp, TheTailIsTheArgumentsJoinedWithLeadingBlanksRemoved) {
  // The program name is left out and one blank joins the rest, so "  /m" and "/t" become "/m /t",
  // a tail that CommandTails shows being refused.
  const char* args[] = {"teleopt", "  /m", "/t"};
  EXPECT_EQ(app::commandTail(3, args), "/m /t");
  const char* one[] = {"teleopt", "   /I/T"};
  EXPECT_EQ(app::commandTail(2, one), "/I/T");
  EXPECT_TRUE(app::readStartOptions(app::commandTail(2, one)).clock);
  const char* none[] = {"teleopt"};
  EXPECT_EQ(app::commandTail(1, none), "");
}

TEST(StartUp, QOnTheWelcomeScreenEndsClearedAndOtherKeysWait) {
  ProgramFlow flow;
  // m would select metric on the units page, but here it must be ignored like x, Enter and F1.
  flow.terminal.type("xm\r").press(console::KeyCode::extended(console::KeyCode::F1)).type("Q");
  EXPECT_EQ(flow.run(), Ending::Cleared);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(flow.screen(), row), "");
}

TEST(MainMenu, LowerCasePEndsAtOnceAndOtherKeysDoNothing) {
  ProgramFlow flow;
  flow.terminal.type("P7890\r\x1b").press(console::KeyCode::extended(console::KeyCode::Down));
  const std::size_t before = flow.terminal.snapshots().size();
  flow.terminal.type("p");
  EXPECT_EQ(flow.run("/m"), Ending::Cleared);
  EXPECT_GT(flow.terminal.snapshots().size(), before);
  // The menu was drawn once: ignored keys do not redraw it.
  int menus = 0;
  for (const auto& s : flow.terminal.snapshots()) menus += showsMenu(s.screen) ? 1 : 0;
  // One snapshot for each wait at the menu: seven typed characters, counting Enter and Escape,
  // then Down, then the p that ends it.
  EXPECT_EQ(menus, 9);
  EXPECT_EQ(rowText(flow.screen(), 19), "");
}

TEST(MainMenu, FiveChangesTheUnitsAndReturnsToTheMenu) {
  ProgramFlow flow;
  flow.terminal.type("5").type("x\rI");
  EXPECT_FALSE(flow.run("/m"));
  EXPECT_TRUE(showsMenu(flow.screen()));
}
