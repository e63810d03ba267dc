/*
 * Tests printing at two levels. Line breaking is checked through a port that keeps the bytes in
 * memory. Real output goes through openConfiguredPrinter, which takes its target from
 * TELEOPT_PRINTER, so the variable is set before each opening. Both real targets, a file and a
 * command, are made to fail while being written to, and the failure must arrive as PrinterFailure.
 */
#include "printer/printer_port.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "printer/printer_failure.hpp"
#include "support/environment.hpp"
#include "support/temporary_directory.hpp"

using testing_support::EnvironmentVariable;

namespace {

// No child of the test program is left unreaped.
bool noChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

// What one printLine sends, all of it in one send.
struct RecordingPort final : printer::PrinterPort {
  std::vector<std::string> sends;
  // Copies the bytes, since the view only borrows them for the call.
  void send(std::string_view bytes) override { sends.emplace_back(bytes); }
  void finish() override {}
};

std::string printed(const std::vector<std::string>& pieces) {
  RecordingPort port;
  printer::printLine(port, pieces);
  EXPECT_EQ(port.sends.size(), 1U);
  // EXPECT does not stop the function, so an empty list must be caught before front().
  return port.sends.empty() ? std::string() : port.sends.front();
}

TEST(PrinterLineTest, KeepsPiecesWithinEightyCharacterLines) {
  const std::string a70(70, 'a'), b10(10, 'b'), b20(20, 'b'), b100(100, 'b');
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string bytes;
  };
  // Reaching column 80 ends the line by itself, and the closing line end then adds an empty one.
  // In the last case 85 characters leave the column at 5, and 5 + 76 = 81 passes 80, so the second
  // piece moves down.
  const Case cases[] = {
      {"an empty line", {}, "\r\n"},
      {"a short line", {"ab", "cd"}, "abcd\r\n"},
      {"exactly 80 are followed by an empty printer line",
       {std::string(80, 'x')},
       std::string(80, 'x') + "\r\n\r\n"},
      {"a piece that fills the line to 80", {a70, b10}, a70 + b10 + "\r\n\r\n"},
      {"a piece that does not fit starts a new printer line", {a70, b20}, a70 + "\r\n" + b20 + "\r\n"},
      {"a piece longer than 80 is broken after the 80th character",
       {"aaaaaaaaaa", b100},
       "aaaaaaaaaa" + std::string(70, 'b') + "\r\n" + std::string(30, 'b') + "\r\n"},
      {"the column counts from the automatic line end",
       {std::string(85, 'x'), std::string(76, 'y')},
       std::string(80, 'x') + "\r\n" + "xxxxx" + "\r\n" + std::string(76, 'y') + "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(printed(c.pieces), c.bytes) << c.name;
}

// A new printer file that fills the file-size limit is removed; a file that
// was there keeps what it held. In a child process, for the limit's sake.
TEST(PrinterPortTest, ANewPrinterFileThatCannotBeWrittenIsRemoved) {
  const testing_support::InTemporaryDirectory here;
  std::ofstream("old.txt", std::ios::binary) << "earlier\r\n";
  for (const char* name : {"new.txt", "old.txt"}) {
    const EnvironmentVariable printer("TELEOPT_PRINTER", (here.directory() / name).string());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // 300 bytes cannot fit under a limit of 100. With SIGXFSZ ignored the write returns an error
      // instead of killing the child.
      const rlimit small{100, 100};
      ::signal(SIGXFSZ, SIG_IGN);
      ::setrlimit(RLIMIT_FSIZE, &small);
      try {
        printer::openConfiguredPrinter()->send(std::string(300, 'x'));
      } catch (const printer::PrinterFailure&) {
        // _exit skips the exit handlers and the destructors of objects copied from the parent.
        _exit(0);
      }
      _exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": the copy did not fail";
  }
  EXPECT_FALSE(std::filesystem::exists("new.txt"));
  std::ifstream old("old.txt", std::ios::binary);
  const std::string kept{std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()};
  // Only the start is compared, as part of the new bytes may have been written after it.
  EXPECT_TRUE(kept.starts_with("earlier\r\n")) << kept;
}

TEST(PrinterPortTest, ACommandThatStopsReadingIsAFailureNotTheEndOfTheProgram) {
  struct sigaction before {};
  ::sigaction(SIGPIPE, nullptr, &before);
  // The leading bar makes the rest a shell command, which closes its input and exits.
  const EnvironmentVariable printer("TELEOPT_PRINTER", "|exec 0<&-; exit 0");
  const std::unique_ptr<printer::PrinterPort> port = printer::openConfiguredPrinter();
  bool failed = false;
  // The first lines may land in the pipe before the command has closed it.
  for (int i = 0; i < 400 && !failed; ++i) {
    try {
      port->send("a line\r\n");
    } catch (const printer::PrinterFailure&) {
      failed = true;
    }
    ::usleep(5000);
  }
  EXPECT_TRUE(failed);
  struct sigaction after {};
  ::sigaction(SIGPIPE, nullptr, &after);
  // Sending to a closed pipe must not leave the program's own SIGPIPE handling changed.
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  // The port is still alive here, so the command must have been reaped by the failure, not by the
  // port's destructor.
  EXPECT_TRUE(noChildLeft());
}

}  // namespace
