// The help of every command explains every option with an example, in the
// shape help2man makes the manual page from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc_run.hpp"
#include "version.hpp"

using cli_test::lines;
using cli_test::runCalc;

namespace {

const std::vector<std::string> commands{"focal",   "fov",  "dof",  "convert",  "monitor", "magnify",
                                        "density", "dori", "plan", "lens-for", "formats"};

TEST(Help, TheProgramListsEveryCommandOnOneLine) {
  const cli_test::CalcRun run = runCalc({"--help"});
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> help = lines(run.out);
  ASSERT_FALSE(help.empty());
  EXPECT_EQ(help[0].rfind("teleopt-calc: ", 0), 0u);  // a short description first
  EXPECT_EQ(help[1], "Usage: teleopt-calc [OPTIONS] COMMAND");
  for (const std::string& command : commands) {
    int listed = 0;
    for (const std::string& line : help) listed += line.rfind("  " + command + " ", 0) == 0;
    EXPECT_EQ(listed, 1) << command;
  }
  // What a script may trust, said where its author looks.
  for (const std::string line :
       {"Exit status:", "  0  every case succeeded",
        "  1  some case, batch row or camera failed (the others were still written), or",
        "  2  a bad command line, whatever is wrong with it: an unknown option, a value"})
    EXPECT_EQ(std::count(help.begin(), help.end(), line), 1) << line;
  if (!teleopt::bugAddress.empty()) {
    EXPECT_EQ(help.back(), "Report bugs to " + std::string(teleopt::bugAddress) + ".");
  }

  const std::vector<std::string> version = lines(runCalc({"--version"}).out);
  ASSERT_EQ(version.size(), 5u);
  EXPECT_EQ(version[0], "teleopt-calc " + std::string(teleopt::version));
  EXPECT_EQ(version[1], std::string(teleopt::copyright) + ".");
  EXPECT_EQ(version[1].rfind("Copyright (c) ", 0), 0u);
  EXPECT_EQ(version[2].rfind("License MIT", 0), 0u);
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

// The options a command's help lists, the tag beside each, and every
// option its texts name.
struct HelpOptions {
  std::vector<std::string> listed;  // "--lens"
  std::vector<std::string> tags;    // "--lens MM"
  std::vector<std::string> named;   // every --word of the help
  std::string text;                 // its lines unwrapped
};

HelpOptions helpOptions(const std::string& wrappedHelp) {
  // The words as written, not as wrapped.
  std::string help;
  for (const std::string& line : lines(wrappedHelp)) {
    const std::size_t text = line.find_first_not_of(' ');
    help += (line.rfind("  -", 0) == 0 || text == std::string::npos ? "\n" + line : " " + line.substr(text));
  }
  HelpOptions options;
  for (const std::string& line : lines(wrappedHelp)) {
    if (line.rfind("  -", 0) == 0) {
      const std::size_t gap = line.find("  ", 2);
      options.tags.push_back(line.substr(2, gap - 2));
      const std::string tag = options.tags.back();
      options.listed.push_back(
          tag.substr(tag.rfind(',', tag.find(' ')) + 1, tag.find(' ') - tag.rfind(',', tag.find(' ')) - 1));
    }
  }
  for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
    std::size_t end = at + 2;
    while (end < help.size() &&
           (std::islower(static_cast<unsigned char>(help[end])) != 0 || help[end] == '-'))
      ++end;
    if (end > at + 2) options.named.push_back(help.substr(at, end - at));
    at = end - 2;
  }
  options.text = help;
  return options;
}

// The help is the program's own: beside each option only its value's name,
// and it offers no option that the command refuses.
TEST(Help, EachCommandOffersItsOwnOptionsInItsOwnWords) {
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const HelpOptions options = helpOptions(runCalc({command, "--help"}).out);
    for (const std::string& tag : options.tags) {
      // "--jobs N", never "--jobs N:UINT in [1 - 4096]" or "--json Excludes: --csv".
      EXPECT_LE(std::count(tag.begin(), tag.end(), ' '), 1) << tag;
    }
    for (const std::string& name : options.named) {
      if (std::find(options.listed.begin(), options.listed.end(), name) != options.listed.end()) continue;
      // An old name, still read, is named as such.
      if (options.text.find(name + ", its old name") != std::string::npos) continue;
      ADD_FAILURE() << "the help names " << name << ", which " << command << " does not list";
    }
    for (const std::string& name : options.listed) {
      if (name == "--help" || name == "-h") continue;
      // Given with nothing else, each option is known: it fails for what is
      // missing, never as an unknown one.
      const cli_test::CalcRun run = runCalc({command, name + "=1"});
      EXPECT_EQ(run.err.find("unknown option"), std::string::npos) << run.err;
    }
  }
}

// A bad command line exits with 2 whatever is wrong with it, in the
// program's own words; 1 is kept for cases that fail.
TEST(Help, ABadCommandLineIsTwoInTheProgramsOwnWords) {
  const std::string lensFor = "lens-for --format 1/2 --resolution 1920x1080 --distance 4";
  const struct {
    std::string line;  // words split at blanks
    int status;
    std::string error;  // the first line of standard error
  } cases[] = {
      {"fov --format 1/2 --lens 4 --distance 15m", 2, "--distance: not a number: \"15m\""},
      {lensFor + " --level identfy --standard 2014", 2,
       "--level: not a level of the 2014 set (monitor, detect, observe, recognise, identify, inspect): "
       "\"identfy\""},
      {"fov --format 1/2 --lens 4 --lens 5 --distance 3", 2, "--lens is given twice"},
      {"focal --format 1/2 --distance 10 --height 2 --object-height 3", 2,
       "--object-height is given twice: --height is its old name"},
      {"fov --format 1/2 --distance 3 --lens", 2, "--lens needs its value (MM)"},
      {"fov --lens --distance 5", 2, "--lens needs its value (MM)"},
      {"fov --json --csv", 2, "--json and --csv do not go together: give one"},
      {"fov --json=yes", 2, "--json takes no value"},
      {"fov --jobs 0", 2, "--jobs takes a whole number of cores from 1 to 4096, not \"0\""},
      {"dori --standard 2013", 2, "--standard takes 2014, 2015 or 2025, not \"2013\""},
      {"fov --distnce 4", 2, "unknown option --distnce; did you mean --distance?"},
      {"fov -V", 2, "unknown option -V; teleopt-calc fov --help lists its options"},
      {"-V", 2,
       "unknown option -V; options follow the command, and before it only --help and --version are taken"},
      {"--verbose fov", 2,
       "unknown option --verbose; options follow the command, and before it only --help and --version are "
       "taken"},
      {"--versoin", 2, "unknown option --versoin; did you mean --version?"},
      {"--json fov --format 1/2", 2, "options follow the command: teleopt-calc fov --json"},
      {"--units feet --csv dof", 2, "options follow the command: teleopt-calc dof --units feet --csv"},
      {"fov --format 1/2 --distance 3", 2, "--lens: missing value"},
      {"fov --format 1/2 --distance 3 --lens 4 extra", 2, "unexpected argument: extra"},
      // Values that can be read, a case that cannot be had: a failing case.
      {"focal --format 1/2 --distance 1000 --object-width 0.001", 1,
       "--lenses: the exact focal length, 6400000 mm, is as long as the longest standard lens or longer"},
      {"plan --format 1/2.8 --resolution 1920x1080 --lens 2.8 --height 4 --distance 40 --level identify "
       "--standard 2014",
       1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> args;
    std::istringstream words(c.line);
    for (std::string word; words >> word;) args.push_back(word);
    const cli_test::CalcRun run = runCalc(args);
    EXPECT_EQ(run.status, c.status);
    const std::vector<std::string> err = lines(run.err);
    if (c.error.empty()) {
      EXPECT_TRUE(err.empty()) << run.err;
      continue;
    }
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err[0], "teleopt-calc: " + c.error);
    if (c.status == 2) {
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(err.size(), 2u);
    }
  }
}

// Each renamed option is still read under its old name, on the command line
// and in a batch, with the same result.
TEST(Help, OldNamesAreReadAsTheNew) {
  const struct {
    std::vector<std::string> renamed;
    std::vector<std::string> old;
    std::string input = {};
  } cases[] = {
      {{"focal", "--format", "1/2", "--distance", "20", "--object-height", "1.8"},
       {"focal", "--format", "1/2", "--distance", "20", "--height", "1.8"}},
      {{"focal", "--format", "1/2", "--distance", "20", "--object-width", "4"},
       {"focal", "--format", "1/2", "--distance", "20", "--width", "4"}},
      {{"lens-for", "--format", "1/2.8", "--resolution", "1920x1080", "--distance", "18", "--ppm", "250",
        "--lens", "2.8-12"},
       {"lens-for", "--format", "1/2.8", "--resolution", "1920x1080", "--distance", "18", "--ppm", "250",
        "--varifocal", "2.8-12"}},
      {{"focal", "--format", "1/2", "--batch", "-", "--json"},
       {"focal", "--format", "1/2", "--batch", "-", "--json"},
       "distance,object-height\n20,1.8\n"},
      {{"focal", "--format", "1/2", "--batch", "-", "--batch-format", "jsonl"},
       {"focal", "--format", "1/2", "--batch", "-", "--batch-format", "jsonl"},
       "{\"distance\":20,\"object-width\":4}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.old));
    std::string oldInput = c.input;
    for (const auto& [from, to] :
         {std::pair{"object-height", "height"}, std::pair{"object-width", "width"}}) {
      if (const std::size_t at = oldInput.find(from); at != std::string::npos)
        oldInput.replace(at, std::string_view(from).size(), to);
    }
    const cli_test::CalcRun renamed = runCalc(c.renamed, c.input);
    const cli_test::CalcRun old = runCalc(c.old, oldInput);
    EXPECT_EQ(renamed.status, 0) << renamed.err;
    EXPECT_EQ(old.status, 0) << old.err;
    EXPECT_FALSE(renamed.out.empty());
    EXPECT_EQ(old.out, renamed.out);
  }
  // Both names at once, in a batch: refused as two answers.
  const cli_test::CalcRun both = runCalc({"focal", "--format", "1/2", "--batch", "-", "--csv"},
                                         "distance,height,object-height\n20,1.8,1.8\n");
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.err,
            "teleopt-calc: the batch has columns height and object-height: one option under its new and old "
            "name\nRun with --help for more information.\n");
}

// density judges by every set, or by the one the run names.
TEST(Help, DensityJudgesByTheSetItIsGiven) {
  const std::vector<std::string> density{"density", "--format", "1/2.8",      "--resolution", "1920x1080",
                                         "--lens",  "4",        "--distance", "12",           "--json"};
  const cli_test::CalcRun every = runCalc(density);
  EXPECT_EQ(every.status, 0) << every.err;
  EXPECT_NE(every.out.find("\"level_2014\":\"observe\",\"level_2025\":\"discern\""), std::string::npos)
      << every.out;
  std::vector<std::string> chosen = density;
  chosen.insert(chosen.end(), {"--standard", "2014"});
  const cli_test::CalcRun one = runCalc(chosen);
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_NE(one.out.find("\"level_2014\":\"observe\"}"), std::string::npos) << one.out;
  EXPECT_EQ(one.out.find("level_2025"), std::string::npos) << one.out;
}

}  // namespace
