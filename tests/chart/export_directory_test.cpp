/*
 * Checks how the export directory is asked for, kept in lensdir.cfg and read back. One table of
 * file contents drives both the reading rule on bytes in memory and the loading from a real file;
 * where the rule gives nothing, loading must throw FileFailure. The page tests type an answer on a
 * scripted terminal and compare the screen and the bytes of the file. The last tests make sure
 * that loading neither reads a huge file whole nor waits on something that is not a plain file.
 */
#include "chart/export_directory.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "chart/chart_files.hpp"
#include "chart_fixture.hpp"
#include "console/console.hpp"
#include "support/screen_dump.hpp"
#include "support/scripted_terminal.hpp"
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

// Longer than the 255 characters a value may have. This text and the next must stay above the
// table, which copies them while it is initialised.
const std::string longText(300, 'x');
// 300 times e acute, two bytes each.
const std::string twoByteText = [] {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "\xC3\xA9";
  return text;
}();

// Blanks in front are skipped. A value that starts with a quote runs to the next quote, any other
// to a comma or line end. Ctrl-Z counts as the end of the file, and 255 characters complete a
// value even without its end. Characters are counted as UTF-8: 255 of two bytes give 510 bytes,
// and 254 x with one four-byte character give 258.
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
    {"unquoted without a line end", "c:\\wp\\", std::nullopt},
    {"a byte-order mark belongs to an unquoted value", "\xEF\xBB\xBFout/\r\n", "\xEF\xBB\xBFout/"},
    {"blanks only before a line end are an empty value", "   \r\n", ""},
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
    {"255 characters, not bytes", "\"" + twoByteText + "\"\r\n", twoByteText.substr(0, 510)},
    {"a character is never cut", "\"" + std::string(254, 'x') + "\xF0\x9F\x93\xB7yz\"",
     std::string(254, 'x') + "\xF0\x9F\x93\xB7"},
    {"255 characters unquoted", twoByteText + "\r\n", twoByteText.substr(0, 510)},
    {"stray continuation bytes count one each", std::string(300, '\x80'), std::string(255, '\x80')},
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
  // Refers to the terminal, which must therefore be declared before it.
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
  // The question fills columns 1 to 63 and the six typed characters columns 64 to 69.
  for (int column = 1; column <= 69; ++column) EXPECT_EQ(screen.at(3, column).colour, 11) << column;
  EXPECT_EQ(fullRow(screen, 1), std::string(80, ' '));
}

TEST_F(DirectoryPageTest, KeepsTheAnswerByTheTextRule) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // The answer goes through the same rule as the file before it is stored in quotes: leading
  // blanks go, a comma cuts it, and quotes around it are taken off. No closing backslash is added
  // to c:\wp.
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
  // The answer does not start with a quote, so the inner one is an ordinary character. In the file
  // it stands inside quotes, where it ends the value.
  terminal.type("ab\"cd\r");
  chart::askExportDirectory(console);
  EXPECT_EQ(fileBytes("lensdir.cfg"), "\"ab\"cd\"\r\n");
  EXPECT_EQ(chart::loadExportDirectory(), "ab");
}

TEST_F(DirectoryPageTest, LoadingFailsWithoutACompleteValue) {
  EXPECT_THROW(chart::loadExportDirectory(), chart::FileFailure);  // no lensdir.cfg at all
  writeBytes("lensdir.cfg", "\"unfinished");
  EXPECT_THROW(chart::loadExportDirectory(), chart::FileFailure);
}

TEST_F(DirectoryPageTest, ALensdirThatCannotBeReplacedFailsAndStaysAsItWas) {
  // A directory in the way: the new file cannot be renamed over it.
  std::filesystem::create_directory("lensdir.cfg");
  terminal.type("d/\r");
  EXPECT_THROW(chart::askExportDirectory(console), chart::FileFailure);
  EXPECT_TRUE(std::filesystem::is_directory("lensdir.cfg"));
  // Nothing left behind beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()),
            1);
}

TEST_F(DirectoryPageTest, LoadingTakesTheFirstItemWhateverLiesAroundIt) {
  // Read from the file, each case gives what the reading rule gives for the
  // whole of it, leading blanks across reads and huge tails included.
  std::vector<CfgCase> cases(std::begin(cfgCases), std::end(cfgCases));
  // With 4095, 4096 and 4097 blanks the value starts on the last byte of a 4096-byte block, on the
  // first byte of the next, and one past that; 100000 blanks span many blocks.
  for (const std::size_t blanks : {4095, 4096, 4097, 100000}) {
    cases.push_back({"blanks before a quoted value", std::string(blanks, ' ') + "\"d/\"\r\n", "d/"});
    cases.push_back(
        {"blanks before a long value", std::string(blanks, ' ') + longText + "\r\n", std::string(255, 'x')});
    cases.push_back({"blanks only", std::string(blanks, ' '), std::nullopt});
  }
  cases.push_back({"a value with a huge tail", "\"d/\"" + std::string(1 << 20, 'y'), "d/"});
  for (const CfgCase& c : cases) {
    writeBytes("lensdir.cfg", c.bytes);
    // Settles the expected value on the bytes in memory first, so a failure further down points to
    // the loading from the file.
    ASSERT_EQ(readExportDirectory(c.bytes), c.value) << c.name;
    if (c.value) {
      EXPECT_EQ(chart::loadExportDirectory(), *c.value) << c.name << " (" << c.bytes.size() << " bytes)";
    } else {
      EXPECT_THROW(chart::loadExportDirectory(), chart::FileFailure) << c.name;
    }
  }
}

// Bytes this process has read so far, whatever it read them with.
long long bytesRead() {
  // Linux lists one name and number a line here. The rchar count grows with what read calls
  // return, whether or not a disk was touched.
  std::ifstream io("/proc/self/io");
  std::string field;
  long long count = 0;
  while (io >> field >> count) {
    if (field == "rchar:") return count;
  }
  return -1;
}

TEST_F(DirectoryPageTest, LoadingReadsOnlyTheFrontOfAHugeFile) {
  writeBytes("lensdir.cfg", "\"d/\"\r\n");
  // The file grows to 256 MiB, and everything after the first 6 bytes reads as zeros.
  std::filesystem::resize_file("lensdir.cfg", std::uintmax_t{256} << 20);  // sparse: no disk used
  const long long before = bytesRead();
  EXPECT_EQ(chart::loadExportDirectory(), "d/");
  // The margin of 64 KiB leaves room for the small reads of /proc/self/io that the counting itself
  // adds.
  EXPECT_LT(bytesRead() - before, 64 * 1024);
}

TEST_F(DirectoryPageTest, ALensdirThatIsNotAPlainFileFailsAtOnce) {
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  // A program that waits for a writer to come is let go every 3 seconds, to
  // fail this test on the time rather than hang.
  std::atomic<bool> done = false;
  // Opening a FIFO for reading normally blocks until a writer opens it. This thread opens and
  // closes the write end after 60 waits of 50 ms, which frees a stuck reader. It looks at done
  // between the waits, so the join at the end is quick.
  std::thread writer([&done] {
    while (!done) {
      for (int i = 0; i < 60 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      // The FIFO goes by its first name while links point to it and by the second after the
      // rename.
      for (const char* name : {"fifo", "lensdir.cfg"}) {
        // With O_NONBLOCK, opening a FIFO that has no reader fails at once, so this thread cannot
        // get stuck itself.
        const int fd = ::open(name, O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
      }
    }
  });
  // Each target fails in its own way: one would block, one never ends, one is empty and one is a
  // directory.
  for (const char* target : {"fifo", "/dev/zero", "/dev/null", "."}) {
    // Removes the link and not its target, so the FIFO is still there for the rename below.
    std::filesystem::remove("lensdir.cfg");
    std::filesystem::create_symlink(target, "lensdir.cfg");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(chart::loadExportDirectory(), chart::FileFailure) << target;
    // One second is well under the 3 seconds after which the thread frees a reader, so a load that
    // had to be freed fails here. EXPECT lets the test go on to the join; destroying a thread that
    // is still joinable would end the program.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << target;
  }
  std::filesystem::remove("lensdir.cfg");
  // Now the FIFO itself has the name, which covers the case without a link.
  std::filesystem::rename("fifo", "lensdir.cfg");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(chart::loadExportDirectory(), chart::FileFailure) << "a FIFO named lensdir.cfg";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "a FIFO named lensdir.cfg";
  done = true;
  writer.join();
}

}  // namespace
