#include "console/ncurses/terminal_signals.hpp"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "sys/end_signal.hpp"

namespace console {

namespace {

// Signals whose default ends the process, and that we end the run on
// instead. SIGXFSZ apart: only when another process sends it (onFileSize).
constexpr std::array fixedEndingSignals = {
    SIGTERM,   SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF,
#ifdef SIGIO
    SIGIO,
#elif defined(SIGPOLL)
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// The real-time signals are numbers known only at run time.
std::vector<int> endingSignals() {
  std::vector<int> signals(fixedEndingSignals.begin(), fixedEndingSignals.end());
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

// Signals that kill the process: the handler puts the terminal back first.
constexpr std::array crashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// State shared with the handlers.
volatile std::sig_atomic_t resizePending = 0;
volatile std::sig_atomic_t childRunning = 0;
volatile std::sig_atomic_t crashRestoreArmed = 0;
volatile std::sig_atomic_t crashResetLength = 0;
int resizeWakeWrite = -1;
std::array<char, 512> crashReset{};
termios savedInputModes{};
termios savedOutputModes{};
bool inputModesSaved = false;
bool outputModesSaved = false;
// Indexed by signal number.
std::array<struct sigaction, NSIG> previousActions{};
std::array<bool, NSIG> actionSaved{};
struct sigaction stopBeforeChild {};
// Lets the crash handler run when the stack itself has overflowed.
alignas(16) std::array<char, std::size_t{64} * 1024> alternateStack{};

void onEndingSignal(int signal) {
  // Typed in the child's terminal, these are the child's business.
  if (childRunning != 0 && (signal == SIGINT || signal == SIGQUIT)) return;
  sys::noteEndSignal(signal);
}

// The kernel's SIGXFSZ for a write past the file size limit must not end the
// run: that write fails and the page says so. A kill from outside does.
void onFileSize(int, siginfo_t* info, void*) {
  if (info != nullptr) sys::noteEndSignalFromOutside(*info);
}

void onResize(int) {
  const int savedErrno = errno;
  resizePending = 1;
  if (resizeWakeWrite >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(resizeWakeWrite, &byte, 1);
  }
  errno = savedErrno;
}

// Ctrl-Z typed for the child must not stop us; a caught signal (not an
// ignored one) goes back to its default in the exec'd child.
void onStopWhileChildRuns(int) {}

void onCrash(int signal) {
  if (crashRestoreArmed != 0) {
    crashRestoreArmed = 0;
    std::size_t done = 0;
    const auto length = static_cast<std::size_t>(crashResetLength);
    while (done < length) {
      const ssize_t n = ::write(STDOUT_FILENO, crashReset.data() + done, length - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (inputModesSaved) tcsetattr(STDIN_FILENO, TCSANOW, &savedInputModes);
    if (outputModesSaved) tcsetattr(STDOUT_FILENO, TCSANOW, &savedOutputModes);
    tcflush(STDIN_FILENO, TCIFLUSH);
  }
  if (actionSaved[static_cast<std::size_t>(signal)]) {
    sigaction(signal, &previousActions[static_cast<std::size_t>(signal)], nullptr);
  }
  // Blocked until the handler returns, then acted on as before we came.
  (void)raise(signal);
}

void saveAction(int signal) {
  const auto index = static_cast<std::size_t>(signal);
  actionSaved[index] = sigaction(signal, nullptr, &previousActions[index]) == 0;
}

void installAction(int signal, const struct sigaction& action) {
  if (actionSaved[static_cast<std::size_t>(signal)]) sigaction(signal, &action, nullptr);
}

}  // namespace

void TerminalSignals::saveBeforeCurses() {
  inputModesSaved = tcgetattr(STDIN_FILENO, &savedInputModes) == 0;
  outputModesSaved = tcgetattr(STDOUT_FILENO, &savedOutputModes) == 0;
  for (int signal : endingSignals()) saveAction(signal);
  saveAction(SIGXFSZ);
  saveAction(SIGWINCH);
  for (int signal : crashSignals) saveAction(signal);
}

void TerminalSignals::install() {
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot create the terminal's wake-up pipe");
  }
  resizeRead_ = ends[0];
  resizeWakeWrite = ends[1];
  resizePending = 0;
  sys::resetEndSignal();

  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // other code's reads and waitpid carry on
  action.sa_handler = onEndingSignal;
  for (int signal : endingSignals()) installAction(signal, action);
  struct sigaction fileSize {};
  sigemptyset(&fileSize.sa_mask);
  fileSize.sa_flags = SA_RESTART | SA_SIGINFO;
  fileSize.sa_sigaction = onFileSize;
  installAction(SIGXFSZ, fileSize);
  // Replaces curses' own: the resize is taken up in the wait loop instead.
  action.sa_handler = onResize;
  installAction(SIGWINCH, action);

  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    ownAlternateStack_ = sigaltstack(&stack, nullptr) == 0;
  }
  struct sigaction crash {};
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_ONSTACK;
  crash.sa_handler = onCrash;
  for (int signal : crashSignals) installAction(signal, crash);
  installed_ = true;
}

void TerminalSignals::restore() {
  disarmCrashRestore();
  if (childRunning_) childEnded();
  if (installed_) {
    installed_ = false;
    for (int signal = 1; signal < NSIG; ++signal) {
      const auto index = static_cast<std::size_t>(signal);
      if (actionSaved[index]) sigaction(signal, &previousActions[index], nullptr);
    }
    if (ownAlternateStack_) {
      stack_t off{};
      off.ss_flags = SS_DISABLE;
      sigaltstack(&off, nullptr);
      ownAlternateStack_ = false;
    }
  }
  for (int* fd : {&resizeRead_, &resizeWakeWrite}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

bool TerminalSignals::takeResize() {
  // Drained first: a signal that comes meanwhile still counts.
  std::array<char, 64> bytes{};
  while (resizeRead_ >= 0 && ::read(resizeRead_, bytes.data(), bytes.size()) > 0) {
  }
  if (resizePending == 0) return false;
  resizePending = 0;
  return true;
}

void TerminalSignals::checkSizeAgain() { resizePending = 1; }

void TerminalSignals::childStarts() {
  struct sigaction ignoreStop {};
  sigemptyset(&ignoreStop.sa_mask);
  ignoreStop.sa_flags = SA_RESTART;
  ignoreStop.sa_handler = onStopWhileChildRuns;
  sigaction(SIGTSTP, &ignoreStop, &stopBeforeChild);
  childRunning = 1;
  childRunning_ = true;
}

void TerminalSignals::childEnded() {
  if (!childRunning_) return;
  sigaction(SIGTSTP, &stopBeforeChild, nullptr);
  childRunning = 0;
  childRunning_ = false;
}

void TerminalSignals::armCrashRestore(std::string_view text) {
  crashRestoreArmed = 0;
  const std::size_t length = std::min(text.size(), crashReset.size());
  std::memcpy(crashReset.data(), text.data(), length);
  crashResetLength = static_cast<std::sig_atomic_t>(length);
  crashRestoreArmed = 1;
}

void TerminalSignals::disarmCrashRestore() { crashRestoreArmed = 0; }

}  // namespace console
