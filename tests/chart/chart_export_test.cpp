/*
 * Checks the exported chart at two levels: the exact bytes built from a chart in memory, and the
 * file an export leaves on disk. The disk tests start in an empty current directory with one
 * recorded row. Those that expect a file write lensdir.cfg first, because the export takes the
 * front of its file name from there, and then compare the result with the in-memory bytes. The
 * failure tests count directory entries, so a stray or half-written file shows up.
 */
#include "chart/chart_export.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "chart/chart_files.hpp"
#include "chart/export_file.hpp"
#include "chart_fixture.hpp"
#include "support/temporary_directory.hpp"

using chart::CalculationChart;
using chart::exportFileBytes;
using chart_testing::fileBytes;
using chart_testing::writeBytes;
namespace fs = std::filesystem;

namespace {

const std::string heading =
    "\r\n"
    " Image      Lens      Distance         Field of View       Units\r\n"
    " Format     Size      To Object       Width      Height\r\n"
    " ------     ----      ---------       -----      ------    ----- \r\n";

TEST(ExportFileTest, NothingRecordedGivesFiveLinesEndingInFourBlanks) {
  EXPECT_EQ(exportFileBytes(CalculationChart{}),
            heading + " 0.000       0.0         0.00          0.00        0.00    \r\n");
}

TEST(ExportFileTest, RowsGoThroughTheNarrowTemplate) {
  CalculationChart chart;
  chart_testing::recordHalfInchAtFiftyFeet(chart);
  chart_testing::recordTwoThirdsInchAtTwentyMetres(chart);
  EXPECT_EQ(exportFileBytes(chart),
            heading +
                " 0.500      25.0        50.00         12.80        9.60    feet\r\n"
                " 0.667      50.0        20.00          3.52        2.64    metres\r\n");
}

// Results go round 15 rows: of 20, results 16 to 20 overwrite rows 1 to 5, and 6 to 15 stay where
// they were. Four heading lines and 15 rows make 19 line ends.
TEST(ExportFileTest, FifteenRowsGiveNineteenLinesAndNothingAfterTheLast) {
  const std::string file = exportFileBytes(chart_testing::chartWith(20));
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 19);
  EXPECT_EQ(std::count(file.begin(), file.end(), '\r'), 19);
  EXPECT_TRUE(file.ends_with("    feet\r\n"));
  // Row 1 holds the 16th result, row 15 the 15th.
  EXPECT_NE(file.find("\r\n 0.500      16.0"), std::string::npos);
  EXPECT_TRUE(file.ends_with(" 0.500      15.0        10.00          2.00        1.50    feet\r\n"));
}

// The export from a fresh current directory.
struct ExportTest : ::testing::Test {
  testing_support::InTemporaryDirectory here;
  CalculationChart chart;
  void SetUp() override { chart_testing::recordHalfInchAtFiftyFeet(chart); }
  // Looks at one level only: a subdirectory counts as one entry, whatever it holds.
  static int entriesIn(const fs::path& where) {
    return static_cast<int>(std::distance(fs::directory_iterator(where), fs::directory_iterator()));
  }
};

TEST_F(ExportTest, TheDirectoryIsTheFrontOfTheFileName) {
  struct Case {
    const char* cfg;
    const char* written;
  };
  fs::create_directory("out");
  // The value is put before the name as it stands, with no separator added, so "out" gives
  // outlenses.dat beside the directory out. A backslash is an ordinary character in a POSIX file
  // name, so the last case makes a single file here.
  for (const Case c : {Case{"\"out/\"\r\n", "out/lenses.dat"}, Case{"\"out\"\r\n", "outlenses.dat"},
                       Case{"\"\"\r\n", "lenses.dat"}, Case{"\"c:\\wp\\\"\r\n", "c:\\wp\\lenses.dat"}}) {
    writeBytes("lensdir.cfg", c.cfg);
    chart::exportChart(chart);
    EXPECT_EQ(fileBytes(c.written), exportFileBytes(chart)) << c.cfg;
  }
}

TEST_F(ExportTest, ANewFileGetsOrdinaryPermissionsAndAnEarlierOneIsReplacedInFullKeepingItsOwn) {
  writeBytes("lensdir.cfg", "\"\"\r\n");
  // Mode 0666 less a mask of 027 leaves 0640. The mask belongs to the whole process, so it is put
  // back right after the export.
  const mode_t previousMask = ::umask(027);
  chart::exportChart(chart);
  ::umask(previousMask);
  EXPECT_EQ(fileBytes("lenses.dat"), exportFileBytes(chart));
  EXPECT_EQ(fs::status("lenses.dat").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // Longer than the new export, so old bytes left at the end would show.
  writeBytes("lenses.dat", std::string(5000, 'o'));
  // Mode 0604 differs from the 0640 of the new file above, which tells a kept mode from a fresh
  // one.
  fs::permissions("lenses.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  chart::exportChart(chart);
  EXPECT_EQ(fileBytes("lenses.dat"), exportFileBytes(chart));
  EXPECT_EQ(fs::status("lenses.dat").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_EQ(entriesIn("."), 2);
}

TEST_F(ExportTest, WithoutLensdirNothingIsCreated) {
  EXPECT_THROW(chart::exportChart(chart), chart::FileFailure);
  EXPECT_EQ(entriesIn("."), 0);
}

TEST_F(ExportTest, ACfgThatEndsTooEarlyFails) {
  writeBytes("lensdir.cfg", "\"out/");
  EXPECT_THROW(chart::exportChart(chart), chart::FileFailure);
  EXPECT_EQ(entriesIn("."), 1);
}

TEST_F(ExportTest, ADirectoryThatDoesNotExistFailsAndCreatesNothing) {
  writeBytes("lensdir.cfg", "\"missing/\"\r\n");
  EXPECT_THROW(chart::exportChart(chart), chart::FileFailure);
  EXPECT_EQ(entriesIn("."), 1);
}

// Files may grow only to a few bytes: writes beyond fail as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Without this the signal would end the test program.
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit drops. The hard limit stays, so the destructor may raise the soft one
    // again without privileges.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // A copy would put the limit and the signal handler back a second time.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t previousHandler_;
};

TEST_F(ExportTest, AWriteThatFailsLeavesTheEarlierFileAsItWas) {
  writeBytes("lensdir.cfg", "\"\"\r\n");
  writeBytes("lenses.dat", "earlier");
  {
    // The heading alone is longer than 16 bytes, so the write breaks off partway. The inner block
    // lifts the limit again before the checks that follow.
    const FileSizeLimit full(16);
    EXPECT_THROW(chart::exportChart(chart), chart::FileFailure);
  }
  EXPECT_EQ(fileBytes("lenses.dat"), "earlier");
  EXPECT_EQ(entriesIn("."), 2);  // the half-written copy is gone
}

TEST_F(ExportTest, ANameWithANulInsideIsRefused) {
  // The length is given because a plain literal would end at the NUL; the 7 bytes are two quotes,
  // x, NUL, slash, CR and LF.
  writeBytes("lensdir.cfg", std::string("\"x\0/\"\r\n", 7));
  EXPECT_THROW(chart::exportChart(chart), chart::FileFailure);
  EXPECT_EQ(entriesIn("."), 1);
}

}  // namespace
