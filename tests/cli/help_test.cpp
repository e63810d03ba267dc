// The help of every command explains every option with an example, in the
// shape help2man makes the manual page from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_run.hpp"
#include "version.hpp"

using cli_test::lines;
using cli_test::runCalc;

namespace {

// Both tests loop over this list, so a command left out of it is checked by neither.
const std::vector<std::string> commands{"focal",   "fov",     "dof",  "convert",  "monitor",
                                        "magnify", "density", "dori", "lens-for", "formats"};

TEST(Help, TheProgramListsEveryCommandOnOneLine) {
  const cli_test::CalcRun run = runCalc({"--help"});
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> help = lines(run.out);
  ASSERT_FALSE(help.empty());
  EXPECT_EQ(help[0].rfind("teleopt-calc: ", 0), 0u);  // a short description first
  EXPECT_EQ(help[1], "Usage: teleopt-calc [OPTIONS] COMMAND");
  for (const std::string& command : commands) {
    int listed = 0;
    // The two spaces before the name and the one after it make this match a whole name at the
    // start of a line; the count then catches a command listed twice as well as one not listed.
    for (const std::string& line : help) listed += line.rfind("  " + command + " ", 0) == 0;
    EXPECT_EQ(listed, 1) << command;
  }
  EXPECT_EQ(runCalc({"--version"}).out, "teleopt-calc " + std::string(teleopt::version) + "\n");
}

TEST(Help, EveryOptionOfEveryCommandHasAnExample) {
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const cli_test::CalcRun run = runCalc({command, "--help"});
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> help = lines(run.out);
    bool usage = false;
    for (const std::string& line : help)
      usage = usage || line == "Usage: teleopt-calc " + command + " [OPTIONS]";
    EXPECT_TRUE(usage);
    // The pattern spans the line break, so the first example must come right under the heading.
    EXPECT_NE(run.out.find("\nExamples:\n  teleopt-calc " + command), std::string::npos);

    // Each option's description runs until the next option or a blank line.
    std::string option;
    std::string description;
    // Captures by reference, so each call judges the option gathered so far; an empty name means
    // none is open.
    const auto check = [&] {
      if (option.empty() || option == "-h,--help" || option == "--json" || option == "--csv") return;
      EXPECT_NE(description.find("\nExample: " + option), std::string::npos) << option << ":" << description;
    };
    for (const std::string& line : help) {
      if (line.rfind("  -", 0) == 0) {
        check();
        // The name ends at the first space: "  --lens TEXT" gives "--lens", and "-h,--help" stays
        // one name.
        option = line.substr(2, line.find(' ', 2) - 2);
        description = line;
      } else if (line.empty() || line[0] != ' ') {
        check();
        // Without this, the same option would be checked again at the next option or at the end.
        option.clear();
      } else {
        // Dropping the indent lets the check find "Example:" only at the start of a line.
        description += "\n" + line.substr(line.find_first_not_of(' '));
      }
    }
    // The last option may have no line after it to trigger its check.
    check();
  }
}

}  // namespace
