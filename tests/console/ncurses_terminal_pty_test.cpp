// The ncurses backend on a real pseudo-terminal: keys typed into it, signals
// raised at it, and what it writes read back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "console/failure.hpp"
#include "console/ncurses/ncurses_terminal.hpp"

namespace console {
namespace {

using namespace std::chrono_literals;

// A pseudo-terminal of 80 x 25 on standard input and output, with TERM=xterm,
// for the life of the object. Test output written meanwhile would go to the
// pseudo-terminal, so the tests check what they found after it is gone.
class OnPty {
 public:
  OnPty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master_);
    unlockpt(master_);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    resize(25, 80);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    keep("TERM", "xterm");
    savedInput_ = dup(STDIN_FILENO);
    savedOutput_ = dup(STDOUT_FILENO);
    (void)std::fflush(stdout);
    dup2(slave_, STDIN_FILENO);
    dup2(slave_, STDOUT_FILENO);
  }
  ~OnPty() {
    (void)std::fflush(stdout);
    dup2(savedInput_, STDIN_FILENO);
    dup2(savedOutput_, STDOUT_FILENO);
    for (int fd : {savedInput_, savedOutput_, slave_, master_}) close(fd);
    for (const auto& [name, value] : savedEnvironment_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  OnPty(const OnPty&) = delete;
  OnPty& operator=(const OnPty&) = delete;

  // Sets an environment variable until the end.
  void keep(const char* name, const char* value) {
    const char* old = std::getenv(name);
    savedEnvironment_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name, value, 1);
  }
  void type(std::string_view bytes) const { (void)!write(master_, bytes.data(), bytes.size()); }
  // A new size, without the signal: nobody has this terminal as its own.
  void resize(int rows, int columns) const {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  // Everything written to the terminal since the last call.
  std::string output() const {
    std::string out;
    char bytes[4096];
    for (ssize_t n; (n = read(master_, bytes, sizeof bytes)) > 0;)
      out.append(bytes, static_cast<std::size_t>(n));
    return out;
  }
  // Bytes typed that nothing has read.
  int unread() const {
    int count = -1;
    ioctl(slave_, FIONREAD, &count);
    return count;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  int savedInput_ = -1;
  int savedOutput_ = -1;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment_;
};

Screen pageSaying(std::string_view text) {
  Screen page;
  page.moveCursor(3, 1);
  page.write(text);
  return page;
}

// What a blocking call ended with: the signal of a ProgramEnd, 0 without one.
template <typename Call>
int endSignalOf(Call call) {
  try {
    call();
  } catch (const ProgramEnd& end) {
    return end.reason == ProgramEnd::Reason::Signal ? end.signal : -1;
  }
  return 0;
}

TEST(NcursesOnPty, CtrlCTypedDuringAPauseEndsItAtOnce) {
  int signal = 0;
  std::chrono::steady_clock::duration took{};
  {
    OnPty pty;
    NcursesTerminal terminal;
    pty.type("ab\x03");
    const auto start = std::chrono::steady_clock::now();
    signal = endSignalOf([&] { terminal.sleepUntil(terminal.now() + 5s); });
    took = std::chrono::steady_clock::now() - start;
  }
  EXPECT_EQ(signal, SIGINT);
  EXPECT_LT(took, 1s);
}

TEST(NcursesOnPty, KeysTypedDuringAPauseComeAfterItInOrderWithoutTheSequences) {
  std::vector<KeyCode> keys;
  KeyCode afterThem;
  {
    OnPty pty;
    NcursesTerminal terminal;
    pty.type("a\033[<0;3;4Mb\033[200~c\033[201~\xC3\xA9\033[D");
    terminal.sleepUntil(terminal.now() + 100ms);
    for (int i = 0; i < 5; ++i) keys.push_back(terminal.readKey(terminal.now() + 1s));
    afterThem = terminal.readKey(terminal.now());
  }
  EXPECT_EQ(keys,
            (std::vector<KeyCode>{KeyCode::character('a'), KeyCode::character('b'), KeyCode::character('c'),
                                  KeyCode::character("é"), KeyCode::extended(KeyCode::Left)}));
  EXPECT_TRUE(afterThem.empty());
}

TEST(NcursesOnPty, ALoneEscIsEscOnceTheEscapeDelayHasPassed) {
  KeyCode key;
  {
    OnPty pty;
    NcursesTerminal terminal;
    pty.type("\033");
    key = terminal.readKey(terminal.now() + 1s);
  }
  EXPECT_EQ(key, KeyCode::character(KeyCode::escape));
}

TEST(NcursesOnPty, SignalsThatWouldEndTheProcessEndTheRunAndTheirActionsComeBack) {
  const std::vector<int> signals = {SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,   SIGXCPU,  SIGVTALRM,
                                    SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT, SIGRTMIN, SIGRTMAX};
  std::vector<int> ended;
  for (int signal : signals) {
    OnPty pty;
    NcursesTerminal terminal;
    raise(signal);
    ended.push_back(endSignalOf([&] { terminal.sleepUntil(terminal.now() + 5s); }));
  }
  EXPECT_EQ(ended, signals);
  for (int signal : signals) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << signal;
  }
}

// The kernel's own, for a write past the limit, is a failed write; the same
// signal sent by another process ends the run like any other.
TEST(NcursesOnPty, AFileSizeSignalEndsTheRunOnlyWhenAnotherProcessSendsIt) {
  struct sigaction before {};
  sigaction(SIGXFSZ, nullptr, &before);
  char path[] = "/tmp/teleopt-fsize-XXXXXX";
  const int file = mkstemp(path);
  ASSERT_GE(file, 0);
  int writeError = 0;
  int afterOwn = -1;
  int afterKill = -1;
  {
    OnPty pty;
    NcursesTerminal terminal;
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit none{0, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &none);
    writeError = write(file, "x", 1) < 0 ? errno : 0;
    setrlimit(RLIMIT_FSIZE, &limit);
    afterOwn = endSignalOf([&] { terminal.sleepUntil(terminal.now() + 100ms); });
    const pid_t sender = fork();
    if (sender == 0) {
      kill(getppid(), SIGXFSZ);
      _exit(0);
    }
    waitpid(sender, nullptr, 0);
    afterKill = endSignalOf([&] { terminal.sleepUntil(terminal.now() + 5s); });
  }
  close(file);
  unlink(path);
  EXPECT_EQ(writeError, EFBIG);
  EXPECT_EQ(afterOwn, 0);
  EXPECT_EQ(afterKill, SIGXFSZ);
  struct sigaction after {};
  sigaction(SIGXFSZ, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// Bracketed paste is asked for where the terminal knows it, turned off while
// a child has the terminal, and off again at the end.
TEST(NcursesOnPty, BracketedPasteIsOnWhileTheProgramHasTheTerminal) {
  constexpr std::string_view on = "\033[?2004h";
  constexpr std::string_view off = "\033[?2004l";
  struct Case {
    const char* term;  // xterm-r6's description has no BE, but it is an xterm
    bool knowsTheMode;
  };
  for (const Case& c : {Case{"xterm", true}, Case{"xterm-r6", true}, Case{"vt100", false}}) {
    std::string atStart;
    std::string forTheChild;
    std::string back;
    std::string atEnd;
    {
      OnPty pty;
      pty.keep("TERM", c.term);
      {
        NcursesTerminal terminal;
        const Screen page = pageSaying("Enter lens size (in mm)?");
        terminal.present(page);
        atStart = pty.output();
        terminal.suspend(4);
        forTheChild = pty.output();
        terminal.resume(page);
        back = pty.output();
      }
      atEnd = pty.output();
    }
    const auto last = [](const std::string& text, std::string_view mode) { return text.rfind(mode); };
    if (c.knowsTheMode) {
      EXPECT_NE(last(atStart, on), std::string::npos) << c.term;
      EXPECT_NE(last(forTheChild, off), std::string::npos) << c.term;
      EXPECT_NE(last(back, on), std::string::npos) << c.term;
      EXPECT_NE(last(atEnd, off), std::string::npos) << c.term;
    } else {
      EXPECT_EQ((atStart + forTheChild + back + atEnd).find("2004"), std::string::npos) << c.term;
    }
  }
}

// A crash gives the terminal back as well: its restore turns the mode off.
TEST(NcursesOnPty, ACrashTurnsBracketedPasteOff) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  grantpt(master);
  unlockpt(master);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(master, TIOCSWINSZ, &size);
  const std::string slave = ptsname(master);
  const pid_t child = fork();
  if (child == 0) {
    const int terminal = open(slave.c_str(), O_RDWR);
    dup2(terminal, STDIN_FILENO);
    dup2(terminal, STDOUT_FILENO);
    setenv("TERM", "xterm", 1);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // Never back into the test program: its other tests are the parent's.
    try {
      NcursesTerminal program;
      program.present(pageSaying("Enter your Selection"));
    } catch (const std::exception& e) {
      (void)!write(STDERR_FILENO, e.what(), std::strlen(e.what()));
      _exit(3);
    }
    abort();
  }
  std::string shown;
  int status = 0;
  char bytes[4096];
  // Read while it runs: a full terminal would hold the child up.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  pid_t ended = 0;
  while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 10) > 0 && (ready.revents & POLLIN) != 0) {
      const ssize_t n = read(master, bytes, sizeof bytes);
      if (n > 0) shown.append(bytes, static_cast<std::size_t>(n));
    }
  }
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  for (ssize_t n; (n = read(master, bytes, sizeof bytes)) > 0;)
    shown.append(bytes, static_cast<std::size_t>(n));
  close(master);
  ASSERT_TRUE(WIFSIGNALED(status)) << "ended with status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  const std::size_t on = shown.rfind("\033[?2004h");
  const std::size_t off = shown.rfind("\033[?2004l");
  ASSERT_NE(on, std::string::npos);
  EXPECT_NE(off, std::string::npos);
  EXPECT_GT(off, on);
}

TEST(NcursesOnPty, KeysTypedAheadAreDiscardedAtTheEnd) {
  int unread = -1;
  {
    OnPty pty;
    {
      NcursesTerminal terminal;
      terminal.present(pageSaying("bye"));
      pty.type("touch leaked\r");
      std::this_thread::sleep_for(50ms);
    }
    unread = pty.unread();
  }
  EXPECT_EQ(unread, 0);
}

TEST(NcursesOnPty, TheSizeComesFromTheTerminalNotFromLinesAndColumns) {
  // Stale values from a smaller terminal, and values no terminal has.
  for (const char* stale : {"5", "99999999"}) {
    std::string shown;
    std::string refusal;
    {
      OnPty pty;
      pty.keep("LINES", stale);
      pty.keep("COLUMNS", stale);
      try {
        NcursesTerminal terminal;
        terminal.present(pageSaying("Enter your Selection"));
      } catch (const std::runtime_error& e) {
        refusal = e.what();
      }
      shown = pty.output();
    }
    EXPECT_EQ(refusal, "") << stale;
    EXPECT_NE(shown.find("Enter your Selection"), std::string::npos) << stale;
    EXPECT_EQ(shown.find("enlarge"), std::string::npos) << stale;
  }
}

TEST(NcursesOnPty, ASizeChangeWhileAChildHasTheTerminalIsTakenUpOnResume) {
  std::string whileSmall;
  std::string atFullSize;
  {
    OnPty pty;
    NcursesTerminal terminal;
    const Screen page = pageSaying("Enter your Selection");
    terminal.present(page);
    terminal.suspend(4);
    // The child has the terminal's foreground: the change is not signalled to us.
    pty.resize(20, 70);
    (void)pty.output();
    terminal.resume(page);
    whileSmall = pty.output();
    pty.resize(25, 80);
    raise(SIGWINCH);
    terminal.present(page);
    atFullSize = pty.output();
  }
  EXPECT_NE(whileSmall.find("70 x 20. Please enlarge it."), std::string::npos) << whileSmall;
  EXPECT_EQ(whileSmall.find("Enter your Selection"), std::string::npos);
  EXPECT_NE(atFullSize.find("Enter your Selection"), std::string::npos) << atFullSize;
}

}  // namespace
}  // namespace console
