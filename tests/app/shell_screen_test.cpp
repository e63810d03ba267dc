/*
 * Tests the page that lends the terminal to a command interpreter. The first tests hand
 * runShellScreen a double, which records the screen as it stood when the interpreter started. The
 * fixture tests start real processes through systemCommandInterpreter, from shell scripts in a
 * temporary directory that COMSPEC or SHELL names. Those scripts report through a mark file, which
 * a test reads once run() has returned, while the terminal's recorded calls show it being
 * suspended and resumed around the process.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_interpreter.hpp"
#include "app/maker_texts.hpp"
#include "app/pages.hpp"
#include "console/console.hpp"
#include "support/environment.hpp"
#include "support/program_flow.hpp"
#include "support/screen_dump.hpp"
#include "support/scripted_terminal.hpp"
#include "support/temporary_directory.hpp"

using testing_support::colourRow;
using testing_support::InterpreterDouble;
using testing_support::rowText;

TEST(ShellScreen, HeaderAboveTheInterpreterThenAClearedScreen) {
  console::ScriptedTerminal terminal;
  console::Console console(terminal);
  InterpreterDouble interpreter;
  app::runShellScreen(console, interpreter);

  ASSERT_EQ(interpreter.runs, 1);
  EXPECT_EQ(interpreter.keptRows, 4);
  const console::Screen& header = interpreter.screenAtStart;
  EXPECT_EQ(rowText(header, 1), "");
  EXPECT_EQ(rowText(header, 2), "    Type 'exit' to return to Teleoptimetrics");
  EXPECT_EQ(colourRow(header, 2).find_first_not_of(".t"), std::string::npos);
  EXPECT_EQ(rowText(header, 3), "    " + std::string(app::makerName) + std::string(app::makerContactLine));
  EXPECT_EQ(colourRow(header, 3).find_first_not_of(".9"), std::string::npos);
  // Only the indent of row 4 is checked: four spaces, then text at index 4. An empty row would
  // give npos and fail as well.
  EXPECT_EQ(rowText(header, 4).find_first_not_of(' '), 4U);
  EXPECT_EQ(colourRow(header, 4).find_first_not_of(".c"), std::string::npos);
  for (int row = 5; row <= 25; ++row) EXPECT_EQ(rowText(header, row), "") << "row " << row;
  // The interpreter's own output starts below the header.
  EXPECT_EQ(header.cursorRow(), 5);
  EXPECT_EQ(header.cursorColumn(), 1);

  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(console.screen(), row), "") << "row " << row;
}

TEST(ShellScreen, AnInterpreterThatCannotStartFailsThePage) {
  console::ScriptedTerminal terminal;
  console::Console console(terminal);
  InterpreterDouble interpreter;
  interpreter.failToStart = true;
  EXPECT_THROW(app::runShellScreen(console, interpreter), app::ShellFailure);
}

namespace {

const std::vector<std::string> lentAndGivenBack = {"present", "suspend 4", "resume"};

// Standard input from a file for a while, so that an interpreter that reads
// its commands there gets them from the test.
class InputFrom {
 public:
  // The duplicate keeps the original standard input open while descriptor 0 points at the file, so
  // that the destructor can put it back.
  explicit InputFrom(const std::string& path) : saved_(dup(STDIN_FILENO)) {
    const int fd = open(path.c_str(), O_RDONLY);
    dup2(fd, STDIN_FILENO);
    close(fd);
  }
  ~InputFrom() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

class SystemInterpreter : public ::testing::Test {
 protected:
  // An executable shell script; what it writes to "$mark" shows that it ran.
  std::string script(const std::string& name, const std::string& body) {
    const std::filesystem::path path = dir / name;
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before it is made executable and run.
    std::ofstream(path) << "#!/bin/sh\nmark='" << markPath() << "'\n" << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
  }
  std::string markPath() const { return (dir / "mark").string(); }
  // A missing mark file reads as an empty string, so a script that never ran fails the comparison
  // instead of throwing.
  std::string mark() const {
    std::ifstream in(markPath());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void run() { app::systemCommandInterpreter()->run(console, 4); }

  testing_support::InTemporaryDirectory here;
  // Refers into here, so it has to be declared after it.
  const std::filesystem::path& dir = here.directory();
  // The environment variables the interpreter is chosen by.
  testing_support::EnvironmentVariable comspec{"COMSPEC"};
  testing_support::EnvironmentVariable shell{"SHELL"};
  console::ScriptedTerminal terminal;
  console::Console console{terminal};
};

}  // namespace

TEST_F(SystemInterpreter, RunsComspecWithNoCommandWaitsForItAndIgnoresItsExitStatus) {
  // The pause lies between the two writes: if run() returned without waiting, the mark would lack
  // "done". Exit status 3 must not turn into an exception, and $# counts the arguments passed.
  comspec.set(
      script("interpreter", R"(echo "arguments $#" > "$mark"; sleep 0.2; echo done >> "$mark"; exit 3)")
          .c_str());
  run();
  EXPECT_EQ(mark(), "arguments 0\ndone\n");
  EXPECT_EQ(terminal.calls(), lentAndGivenBack);
  EXPECT_FALSE(terminal.suspended());
}

TEST_F(SystemInterpreter, ComspecThenShellThenBinSh) {
  const std::string fromComspec = script("comspec", "echo comspec > \"$mark\"");
  const std::string fromShell = script("shell", "echo shell > \"$mark\"");
  // Reading its commands from standard input, /bin/sh shows itself too.
  const std::string commands = (dir / "commands").string();
  std::ofstream(commands) << "echo sh > '" << markPath() << "'\n";

  const struct {
    const char* comspec;
    const char* shell;
    std::string ran;
  } cases[] = {
      {fromComspec.c_str(), fromShell.c_str(), "comspec\n"},
      {nullptr, fromShell.c_str(), "shell\n"},
      {"", fromShell.c_str(), "shell\n"},
      {nullptr, nullptr, "sh\n"},
      {"", "", "sh\n"},
  };
  for (const auto& c : cases) {
    // Consecutive cases expect the same text, so a mark left by the case before could pass for
    // this one's.
    std::filesystem::remove(markPath());
    comspec.set(c.comspec);
    shell.set(c.shell);
    // Opened anew for each case, so the commands are read from their start. /bin/sh runs the one
    // echo, meets the end of the file and exits; the scripts never read it.
    const InputFrom input(commands);
    run();
    EXPECT_EQ(mark(), c.ran) << (c.comspec ? c.comspec : "(unset)") << ", "
                             << (c.shell ? c.shell : "(unset)");
  }
}

TEST_F(SystemInterpreter, AProgramThatCannotBeStartedFailsAndTheTerminalComesBack) {
  const std::filesystem::path notExecutable = dir / "not-executable";
  std::ofstream(notExecutable) << "#!/bin/sh\n";
  // Three ways to fail: no such file, a file without execute permission, and a directory.
  const std::string cases[] = {(dir / "no-such-program").string(), notExecutable.string(), dir.string()};
  for (const std::string& path : cases) {
    terminal.clearCalls();
    comspec.set(path.c_str());
    EXPECT_THROW(run(), app::ShellFailure) << path;
    EXPECT_EQ(terminal.calls(), lentAndGivenBack) << path;
    EXPECT_FALSE(terminal.suspended()) << path;
  }
}

namespace {

volatile sig_atomic_t interruptsCaught = 0;
void countInterrupt(int) { interruptsCaught = interruptsCaught + 1; }

}  // namespace

TEST_F(SystemInterpreter, CtrlCIsTheInterpretersAndOursComesBackAfterwards) {
  struct sigaction counting {};
  counting.sa_handler = countInterrupt;
  sigemptyset(&counting.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGINT, &counting, &before), 0);
  interruptsCaught = 0;

  // The interrupt sent to us while it runs is not ours; the one it sends
  // itself ends it, as it would in any interpreter started from a terminal.
  comspec.set(
      script("interrupts", R"(kill -INT $PPID; echo ran > "$mark"; kill -INT $$; echo survived >> "$mark")")
          .c_str());
  run();
  struct sigaction after {};
  // One call both reads the handler that run() left behind and puts back the one from before the
  // test.
  sigaction(SIGINT, &before, &after);
  EXPECT_EQ(interruptsCaught, 0);
  // With the default action for SIGINT the script dies at its own kill, before it can append
  // "survived". An ignored SIGINT stays ignored across exec, so a child started that way would
  // have written both lines.
  EXPECT_EQ(mark(), "ran\n");
  EXPECT_EQ(after.sa_handler, &countInterrupt);
}

TEST_F(SystemInterpreter, AStoppedInterpreterIsWokenRatherThanWaitedForForever) {
  // SIGSTOP cannot be caught or ignored, so the script reaches its echo only after something sends
  // it SIGCONT.
  comspec.set(script("stops", R"(kill -STOP $$; echo woken > "$mark")").c_str());
  alarm(20);  // a hang fails the test instead of stalling the run
  run();
  alarm(0);
  EXPECT_EQ(mark(), "woken\n");
}
