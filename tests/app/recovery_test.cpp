#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "printer/printer_failure.hpp"
#include "support/program_flow.hpp"
#include "support/screen_dump.hpp"
#include "support/temporary_directory.hpp"

using testing_support::ProgramFlow;
using testing_support::rowText;
using testing_support::showsMenu;
using namespace std::chrono_literals;
using Kind = console::ScriptedTerminal::WaitKind;

namespace {

const char* const errorRows[] = {
    "        Something is wrong with the data entered !",
    "        In all probability you have entered distance or field of",
    "        view data that suggests a lens with a greater/smaller focal",
    "        length than is usually used for CCTV purposes.",
    "        Please redefine your parameters, or Contact our Office for assistance!",
};

bool showsErrorPage(const console::Screen& screen) {
  for (int i = 0; i < 5; ++i) {
    if (rowText(screen, 3 + 2 * i) != errorRows[i]) return false;
  }
  return true;
}

// The first snapshot at or after `from` that satisfies the test.
template <typename Test>
std::size_t findSnapshot(const ProgramFlow& flow, Test test, std::size_t from = 0) {
  const auto& snapshots = flow.terminal.snapshots();
  for (std::size_t i = from; i < snapshots.size(); ++i) {
    if (test(snapshots[i].screen)) return i;
  }
  return snapshots.size();
}

}  // namespace

TEST(Recovery, MagnificationFirstShowsTheErrorPageForFiveSecondsThenTheMenu) {
  ProgramFlow flow;
  flow.terminal.type("Xa2");  // 2 is typed during the error page's pause
  EXPECT_FALSE(flow.run("/m/t"));
  const auto& snapshots = flow.terminal.snapshots();
  const std::size_t error = findSnapshot(flow, showsErrorPage);
  ASSERT_LT(error, snapshots.size());
  EXPECT_EQ(snapshots[error].kind, Kind::Pause);
  const auto& page = snapshots[error].screen;
  EXPECT_EQ(page.at(3, 9).colour, 7);
  EXPECT_EQ(page.cursorRow(), 13);
  EXPECT_EQ(page.cursorColumn(), 1);
  // The clock keeps going in the error page's colour.
  const std::size_t menu = findSnapshot(flow, showsMenu, error);
  ASSERT_LT(menu, snapshots.size());
  EXPECT_EQ(snapshots[menu].at - snapshots[error].at, 5s);
  EXPECT_EQ(snapshots[menu - 1].screen.at(1, 70).colour, 7);
  // The key typed during the pause opened the field of view calculator.
  EXPECT_NE(rowText(flow.screen(), 5).find("This program calculates the field of view of a lens"),
            std::string::npos);
}

TEST(Recovery, FailuresKeepTheChartTheUnitsAndTheContext) {
  ProgramFlow flow;
  // A field of view result in feet, then a focal length too short for any
  // lens, a typed number too large for a float, and a depth of field with F-stop 0.
  flow.terminal.type("2 b100\r25\r ");
  flow.terminal.type("1 a").type("10\rw").type("3000\r");
  flow.terminal.type("1 b").type("1e39\r");
  flow.terminal.type("3 b10\r8\rc0\r");
  flow.terminal.type("C");
  EXPECT_FALSE(flow.run("/i"));
  int errorPages = 0;
  bool inError = false;
  for (const auto& snapshot : flow.terminal.snapshots()) {
    const bool now = showsErrorPage(snapshot.screen);
    if (now && !inError) ++errorPages;
    inError = now;
  }
  EXPECT_EQ(errorPages, 3);
  // The chart page lists the one result, in feet, and nothing else.
  EXPECT_EQ(rowText(flow.screen(), 6), "    0.500      25.0       100.00         25.60       19.20    feet");
  EXPECT_EQ(rowText(flow.screen(), 7), "");
}

TEST(Recovery, AnExportWithoutItsDirectoryFileShowsTheErrorPage) {
  const testing_support::InTemporaryDirectory here;
  ProgramFlow flow;
  flow.terminal.type("cF");
  EXPECT_FALSE(flow.run("/m"));
  EXPECT_LT(findSnapshot(flow, showsErrorPage), flow.terminal.snapshots().size());
  EXPECT_TRUE(showsMenu(flow.screen()));
  EXPECT_FALSE(std::filesystem::exists("lenses.dat"));
}

TEST(Recovery, AFaultOfTheProgramShowsTheErrorPageAndIsReported) {
  ProgramFlow flow;
  std::vector<std::string> reported;
  flow.services.reportProgrammingError = [&](const std::exception& fault) {
    reported.emplace_back(fault.what());
  };
  // A printer that breaks as a broken table lookup would, then one that
  // fails as printers do.
  bool broken = true;
  flow.services.openPrinter = [&]() -> std::unique_ptr<printer::PrinterPort> {
    if (broken) throw std::out_of_range("no such row");
    throw printer::PrinterFailure("out of paper");
  };
  flow.terminal.type("cd");
  EXPECT_FALSE(flow.run("/m"));
  EXPECT_LT(findSnapshot(flow, showsErrorPage), flow.terminal.snapshots().size());
  EXPECT_TRUE(showsMenu(flow.screen()));
  EXPECT_EQ(reported, std::vector<std::string>{"no such row"});

  broken = false;
  flow.terminal.type("cd");
  EXPECT_FALSE(flow.run("/m"));
  EXPECT_TRUE(showsMenu(flow.screen()));
  EXPECT_EQ(reported.size(), 1U);
}

TEST(Navigation, DepthOfFieldAndFieldOfViewAlternateWithoutEnd) {
  ProgramFlow flow;
  flow.terminal.keepSnapshots(false);
  flow.terminal.type("2 c20\r50\r");  // a field of view result
  for (int i = 0; i < 3000; ++i) flow.terminal.type("da").type("f");
  flow.terminal.type(" c");
  EXPECT_FALSE(flow.run("/m"));
  // 3001 results recorded, all alike; 15 listed rows scroll the page by two.
  EXPECT_EQ(rowText(flow.screen(), 1), "    Image      Lens      Distance         Field of View       Units");
  for (int row = 4; row <= 18; ++row) {
    EXPECT_EQ(rowText(flow.screen(), row),
              "    0.667      50.0        20.00          3.52        2.64    metres")
        << row;
  }
  EXPECT_EQ(rowText(flow.screen(), 20), "   Hit (D) to dump screen to printer (LPT1)");
}

TEST(Units, AChangedModeChangesLaterResultsButNotRecordedRows) {
  ProgramFlow flow;
  flow.terminal.type("2 b100\r25\r ");
  flow.terminal.type("5m");
  flow.terminal.type("2 c20\r50\r ");
  flow.terminal.type("c");
  EXPECT_FALSE(flow.run("/i"));
  EXPECT_EQ(rowText(flow.screen(), 6), "    0.500      25.0       100.00         25.60       19.20    feet");
  EXPECT_EQ(rowText(flow.screen(), 7),
            "    0.667      50.0        20.00          3.52        2.64    metres");
}
