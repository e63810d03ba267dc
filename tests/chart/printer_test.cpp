#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "chart/printer_copy.hpp"
#include "chart_fixture.hpp"
#include "console/console.hpp"
#include "console/failure.hpp"
#include "printer/printer_failure.hpp"
#include "printer/printer_port.hpp"
#include "support/environment.hpp"
#include "support/processes.hpp"
#include "support/screen_dump.hpp"
#include "support/scripted_terminal.hpp"
#include "support/temporary_directory.hpp"
#include "sys/end_signal.hpp"
#include "sys/file_descriptor.hpp"
#include "sys/signal_action.hpp"

using chart_testing::fileBytes;
using testing_support::EnvironmentVariable;
using testing_support::rowText;
using namespace std::chrono_literals;

namespace {

// What a printer was sent, one entry a send; it can run out of paper.
struct PrinterRecord {
  std::vector<std::string> sends;
  std::size_t failingSend = 0;  // 1 for the first send; 0 never
  bool finished = false;
  std::string bytes() const {
    std::string all;
    for (const std::string& send : sends) all += send;
    return all;
  }
};

struct RecordingPrinter final : printer::PrinterPort {
  PrinterRecord& record;
  explicit RecordingPrinter(PrinterRecord& into) : record(into) {}
  void send(std::string_view bytes) override {
    if (record.sends.size() + 1 == record.failingSend) throw printer::PrinterFailure("out of paper");
    record.sends.emplace_back(bytes);
  }
  void finish() override { record.finished = true; }
};

std::string listedRow(int lensMm) {
  return "    0.500       " + std::to_string(lensMm) + ".0        10.00          2.00        1.50    feet";
}

const std::string fourRowCopy =
    "\r\n\r\n"
    "    Image      Lens      Distance         Field of View       Units\r\n"
    "    Format     Size      To Object       Width      Height\r\n"
    "    ------     ----      ---------       -----      ------    ----- \r\n" +
    listedRow(1) + "\r\n" + listedRow(2) + "\r\n" + listedRow(3) + "\r\n" + listedRow(4) + "\r\n\r\n";

struct PrinterCopyTest : ::testing::Test {
  testing_support::InTemporaryDirectory here;
  console::ScriptedTerminal terminal;
  console::Console console{terminal};
  chart::CalculationChart chart = chart_testing::chartWith(4);
  PrinterRecord record;
  printer::OpenPrinter recordingPrinter = [this] { return std::make_unique<RecordingPrinter>(record); };
};

TEST_F(PrinterCopyTest, SendsTenLinesThenWaitsForSpaceOnly) {
  terminal.type("dSFx\r ");
  chart::printChart(console, chart, recordingPrinter);
  EXPECT_TRUE(terminal.scriptDone());
  EXPECT_EQ(record.bytes(), fourRowCopy);
  EXPECT_EQ(record.sends.size(), 10U);
  EXPECT_TRUE(record.finished);
  const console::Screen& screen = console.screen();
  EXPECT_EQ(rowText(screen, 2), "");
  EXPECT_EQ(rowText(screen, 3), "    Image      Lens      Distance         Field of View       Units");
  EXPECT_EQ(screen.at(3, 5).colour, 9);
  EXPECT_EQ(screen.at(5, 5).colour, 12);
  EXPECT_EQ(rowText(screen, 9), listedRow(4));
  EXPECT_EQ(screen.at(9, 5).colour, 11);
  EXPECT_EQ(rowText(screen, 10), "");
  EXPECT_EQ(testing_support::fullRow(screen, 11).substr(0, 36), "           Hit Spacebar to continue ");
  EXPECT_EQ(screen.at(11, 12).colour, 10);
}

TEST_F(PrinterCopyTest, EachLineReachesThePrinterBeforeTheScreen) {
  // Out of paper at the first heading line: the two empty lines went out,
  // the heading never reached the screen.
  record.failingSend = 3;
  EXPECT_THROW(chart::printChart(console, chart, recordingPrinter), printer::PrinterFailure);
  EXPECT_EQ(record.bytes(), "\r\n\r\n");
  EXPECT_EQ(rowText(console.screen(), 3), "");
  EXPECT_EQ(console.cursorRow(), 3);
}

TEST_F(PrinterCopyTest, APrinterThatFailsAtOnceShowsTheClearedScreen) {
  console.writeLine("the chart page");
  record.failingSend = 1;
  EXPECT_THROW(chart::printChart(console, chart, recordingPrinter), printer::PrinterFailure);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(terminal.presented(), row), "") << row;
}

// No child of the test program is left unreaped.
bool noChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

TEST_F(PrinterCopyTest, AFileNamedByTheEnvironmentGetsTheCopyAfterWhatItHeld) {
  chart_testing::writeBytes("printer.txt", "earlier\r\n");
  const EnvironmentVariable printer("TELEOPT_PRINTER", (here.directory() / "printer.txt").string());
  terminal.type(" ");
  chart::printChart(console, chart, printer::openConfiguredPrinter);
  EXPECT_EQ(fileBytes("printer.txt"), "earlier\r\n" + fourRowCopy);
}

TEST_F(PrinterCopyTest, ACommandGetsTheCopyOnItsInput) {
  const EnvironmentVariable printer("TELEOPT_PRINTER",
                                    "|cat > '" + (here.directory() / "piped.txt").string() + "'");
  terminal.type(" ");
  chart::printChart(console, chart, printer::openConfiguredPrinter);
  // The copy waits for the command to end, so the file is complete here.
  EXPECT_EQ(fileBytes("piped.txt"), fourRowCopy);
  EXPECT_TRUE(noChildLeft());
}

TEST_F(PrinterCopyTest, PrintersThatCannotPrintFail) {
  const char* const printers[] = {
      "missing/printer",                // cannot be opened
      "|cat > /dev/null; exit 3",       // exits with a failure status
      "|no-such-printer-command-here",  // cannot start
      "|kill -9 $$",                    // killed
      "|",                              // no command at all
      "| \t ",                          // nothing but blanks
      "/dev/full",                      // a device that takes nothing
  };
  for (const char* name : printers) {
    const EnvironmentVariable printer("TELEOPT_PRINTER", name);
    EXPECT_THROW(chart::printChart(console, chart, printer::openConfiguredPrinter), printer::PrinterFailure)
        << name;
    EXPECT_TRUE(noChildLeft()) << name;
  }
  EXPECT_FALSE(std::filesystem::exists("missing"));
}

TEST_F(PrinterCopyTest, NoPrinterPortFailsAndIsNotCreated) {
  if (std::filesystem::exists("/dev/lp0")) GTEST_SKIP() << "this machine has a printer port";
  const EnvironmentVariable printer("TELEOPT_PRINTER", std::nullopt);
  EXPECT_THROW(chart::printChart(console, chart, printer::openConfiguredPrinter), printer::PrinterFailure);
  EXPECT_FALSE(std::filesystem::exists("/dev/lp0"));
  // A build that creates it must not leave a plain file in /dev behind.
  if (std::filesystem::is_regular_file("/dev/lp0")) std::filesystem::remove("/dev/lp0");
}

// Takes the time a failing copy needs.
template <typename Copy>
std::chrono::duration<double> timed(Copy copy) {
  const auto start = std::chrono::steady_clock::now();
  copy();
  return std::chrono::steady_clock::now() - start;
}

// A FIFO named "stalled" whose reader never reads, filled up so that no
// write gets through; the printer stalls for as long as the reader is open.
sys::FileDescriptor stalledPrinter() {
  if (::mkfifo("stalled", 0600) != 0) return {};
  sys::FileDescriptor reader(::open("stalled", O_RDONLY | O_NONBLOCK));
  if (!reader.isOpen()) return reader;
  const sys::FileDescriptor filler(::open("stalled", O_WRONLY | O_NONBLOCK));
  const std::string block(4096, 'f');
  while (::write(filler.get(), block.data(), block.size()) > 0) {
  }
  return reader;
}

TEST_F(PrinterCopyTest, APrinterThatTakesNothingTimesOut) {
  const sys::FileDescriptor reader = stalledPrinter();
  ASSERT_TRUE(reader.isOpen());
  const EnvironmentVariable printer("TELEOPT_PRINTER", (here.directory() / "stalled").string());
  const EnvironmentVariable timeout("TELEOPT_PRINTER_TIMEOUT", "0.3");
  const auto took = timed([&] {
    EXPECT_THROW(chart::printChart(console, chart, printer::openConfiguredPrinter), printer::PrinterFailure);
  });
  EXPECT_GE(took, 0.3s);
  EXPECT_LT(took, 3s);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(terminal.presented(), row), "") << row;
}

TEST_F(PrinterCopyTest, ACommandThatDoesNotEndInTimeIsKilledAndReaped) {
  const EnvironmentVariable printer("TELEOPT_PRINTER", "|exec sleep 30");
  const EnvironmentVariable timeout("TELEOPT_PRINTER_TIMEOUT", "0.3");
  const auto took = timed([&] {
    EXPECT_THROW(chart::printChart(console, chart, printer::openConfiguredPrinter), printer::PrinterFailure);
  });
  EXPECT_LT(took, 3s);
  EXPECT_TRUE(noChildLeft());
}

// The command runs in a group of its own, and the group ends with the copy:
// nothing it started is left, whether it timed out, failed or succeeded.
TEST_F(PrinterCopyTest, NothingTheCommandStartedOutlivesTheCopy) {
  const struct {
    const char* printer;
    bool prints;
  } cases[] = {
      {"|sleep 1000", false},
      {"|yes >/dev/null", false},
      {"|trap '' TERM; sleep 1000", false},
      {"|cat >/dev/null; sleep 1000 & exit 3", false},
      {"|cat >/dev/null; sleep 1000 &", true},
      // A session or group of its own escapes the group: it is inherited and ended.
      // A shell that execs setsid makes it a group leader, so it forks and,
      // without -w, the command ends at once.
      {"|setsid -w sleep 1000", false},
      {"|cat >/dev/null; setsid sleep 1000 &", true},
      {"|cat >/dev/null; setsid sh -c 'sleep 1000 & setsid sleep 1000 & sleep 1000' & exit 3", false},
      {"|setsid sh -c 'trap \"\" TERM; sleep 1000' & setsid sleep 1000", false},
  };
  for (const auto& c : cases) {
    const EnvironmentVariable printer("TELEOPT_PRINTER", c.printer);
    // A command that prints gets all the time a loaded machine may need; one
    // that never ends gets a short one.
    const EnvironmentVariable timeout("TELEOPT_PRINTER_TIMEOUT", c.prints ? "20" : "0.3");
    terminal.type(" ");
    const auto took = timed([&] {
      if (c.prints) {
        EXPECT_NO_THROW(chart::printChart(console, chart, printer::openConfiguredPrinter)) << c.printer;
      } else {
        EXPECT_THROW(chart::printChart(console, chart, printer::openConfiguredPrinter),
                     printer::PrinterFailure)
            << c.printer;
      }
    });
    EXPECT_LT(took, 5s) << c.printer;
    EXPECT_TRUE(testing_support::noneLeft([this] { return testing_support::runningIn(here.directory()); }))
        << c.printer;
    EXPECT_TRUE(noChildLeft()) << c.printer;
  }
}

void noteEndSignal(int signal) { sys::noteEndSignal(signal); }

// A day-long time-out, and SIGTERM while the copy waits: for the command to
// end, or for a device to take a line. The copy ends at once, with the run.
TEST_F(PrinterCopyTest, AnEndSignalEndsAPrinterWaitAtOnce) {
  const sys::FileDescriptor reader = stalledPrinter();
  ASSERT_TRUE(reader.isOpen());
  const EnvironmentVariable timeout("TELEOPT_PRINTER_TIMEOUT", "86400");
  const sys::ScopedSignalAction noted(SIGTERM, noteEndSignal);
  for (const std::string& printer : {std::string("|sleep 1000"), (here.directory() / "stalled").string()}) {
    sys::resetEndSignal();
    const EnvironmentVariable named("TELEOPT_PRINTER", printer);
    std::thread signaller([] {
      std::this_thread::sleep_for(200ms);
      ::kill(::getpid(), SIGTERM);
    });
    const auto took = timed([&] {
      try {
        chart::printChart(console, chart, printer::openConfiguredPrinter);
        ADD_FAILURE() << printer << ": the copy did not end";
      } catch (const console::ProgramEnd& end) {
        EXPECT_EQ(end.reason, console::ProgramEnd::Reason::Signal) << printer;
        EXPECT_EQ(end.signal, SIGTERM) << printer;
      }
    });
    signaller.join();
    EXPECT_LT(took, 1s) << printer;
    EXPECT_TRUE(testing_support::noneLeft([this] { return testing_support::runningIn(here.directory()); }))
        << printer;
    EXPECT_TRUE(noChildLeft()) << printer;
  }
  sys::resetEndSignal();
}

}  // namespace
