#include "chart/export_directory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

#include "chart_fixture.hpp"
#include "console/console.hpp"
#include "console/failure.hpp"
#include "console/scripted_terminal.hpp"
#include "support/screen_dump.hpp"
#include "support/temporary_directory.hpp"

using chart::readExportDirectory;
using chart_testing::fileBytes;
using chart_testing::writeBytes;
using testing_support::fullRow;

namespace {

struct CfgCase {
  const char* name;
  std::string bytes;
  std::optional<std::string> value;  // nothing: the file ends too early
};

const std::string longText(300, 'x');

const CfgCase cfgCases[] = {
    {"the 10 bytes the directory page writes", "\"c:\\wp\\\"\r\n", "c:\\wp\\"},
    {"an empty quoted value", "\"\"\r\n", ""},
    {"blanks before the quote", "   \"d/\"\r\n", "d/"},
    {"the quoted form keeps commas and blanks", "\"  a, b \"\r\n", "  a, b "},
    {"the rest of the line after the closing quote", "\"d/\" , junk\r\n", "d/"},
    {"a quote inside ends the value", "\"ab\"cd\"\r\n", "ab"},
    {"the quoted form needs no line end", "\"c:\\wp\\\"", "c:\\wp\\"},
    {"the quoted form may run over a line end", "\"a\r\nb\"", "a\r\nb"},
    {"unquoted up to a comma", "c:\\wp\\,other\r\n", "c:\\wp\\"},
    {"unquoted keeps inner and trailing blanks", "  my dir/  \r\n", "my dir/  "},
    {"unquoted up to a lone LF", "d/\nmore", "d/"},
    {"a line end at once is an empty value", "\r\n\"d/\"\r\n", ""},
    {"Ctrl-Z after a complete value", "\"d/\"\x1a\r\n", "d/"},
    {"Ctrl-Z before the closing quote", "\"d/\x1a\"\r\n", std::nullopt},
    {"Ctrl-Z before the comma", "d/\x1a,\r\n", std::nullopt},
    {"Ctrl-Z first", "\x1a\"d/\"\r\n", std::nullopt},
    {"300 quoted characters", "\"" + longText + "\"\r\n", std::string(255, 'x')},
    {"300 unquoted characters", longText + "\r\n", std::string(255, 'x')},
    {"255 characters complete a value without its end", "\"" + std::string(255, 'x'), std::string(255, 'x')},
    {"an empty file", "", std::nullopt},
    {"blanks only", "     ", std::nullopt},
    {"a missing closing quote", "\"c:\\wp\\\r\n", std::nullopt},
    {"unquoted without a line end", "c:\\wp\\", std::nullopt},
};

TEST(ExportDirectoryReadingTest, TakesTheFirstItemOfTheFile) {
  for (const CfgCase& c : cfgCases) {
    EXPECT_EQ(readExportDirectory(c.bytes), c.value) << c.name;
  }
}

// The directory page and lensdir.cfg in a fresh current directory.
struct DirectoryPageTest : ::testing::Test {
  testing_support::InTemporaryDirectory here;
  console::ScriptedTerminal terminal;
  console::Console console{terminal};
};

TEST_F(DirectoryPageTest, AsksOnRowThreeAndKeepsTheAnswerInTenBytes) {
  terminal.type("c:\\wp\\\r");
  chart::askExportDirectory(console);
  EXPECT_EQ(fileBytes("lensdir.cfg"), "\"c:\\wp\\\"\r\n");
  const console::Screen& screen = console.screen();
  EXPECT_EQ(testing_support::rowText(screen, 3),
            "Enter Drive and Directory to place LENSES.DAT  (ex. 'c:\\wp\\')? c:\\wp\\");
  // The typing starts at column 64, all in colour 11.
  EXPECT_EQ(fullRow(screen, 3).substr(63, 6), "c:\\wp\\");
  for (int column = 1; column <= 69; ++column) EXPECT_EQ(screen.at(3, column).colour, 11) << column;
  EXPECT_EQ(fullRow(screen, 1), std::string(80, ' '));
}

TEST_F(DirectoryPageTest, KeepsTheAnswerByTheTextRule) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  for (const Case c :
       {Case{"   out/\r", "\"out/\"\r\n"}, Case{"a,b\r", "\"a\"\r\n"}, Case{"\"  x,y\"\r", "\"  x,y\"\r\n"},
        Case{"\r", "\"\"\r\n"}, Case{"c:\\wp\r", "\"c:\\wp\"\r\n"}}) {
    terminal.type(c.typed);
    chart::askExportDirectory(console);
    EXPECT_EQ(fileBytes("lensdir.cfg"), c.kept) << c.typed;
  }
}

TEST_F(DirectoryPageTest, AnInnerQuoteIsKeptButReadBackOnlyUpToIt) {
  writeBytes("lensdir.cfg", "\"old/\"\r\n");
  terminal.type("ab\"cd\r");
  chart::askExportDirectory(console);
  EXPECT_EQ(fileBytes("lensdir.cfg"), "\"ab\"cd\"\r\n");
  EXPECT_EQ(chart::loadExportDirectory(), "ab");
}

TEST_F(DirectoryPageTest, LoadingFailsWithoutACompleteValue) {
  EXPECT_THROW(chart::loadExportDirectory(), console::FileFailure);  // no lensdir.cfg at all
  writeBytes("lensdir.cfg", "\"unfinished");
  EXPECT_THROW(chart::loadExportDirectory(), console::FileFailure);
}

TEST_F(DirectoryPageTest, ALensdirThatCannotBeReplacedFailsAndStaysAsItWas) {
  // A directory in the way: the new file cannot be renamed over it.
  std::filesystem::create_directory("lensdir.cfg");
  terminal.type("d/\r");
  EXPECT_THROW(chart::askExportDirectory(console), console::FileFailure);
  EXPECT_TRUE(std::filesystem::is_directory("lensdir.cfg"));
  // Nothing left behind beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()),
            1);
}

}  // namespace
