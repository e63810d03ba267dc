#include "console/ncurses/ncurses_terminal.hpp"

#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/failure.hpp"
#include "console/ncurses/ncurses_backend.hpp"
#include "console/ncurses/ncurses_keys.hpp"
#include "console/ncurses/terminfo_text.hpp"
#include "sys/end_signal.hpp"
#include "sys/run_end.hpp"

namespace console {

namespace {

// Ctrl-C: raw mode delivers it as a key rather than as SIGINT.
constexpr char interruptKey = 3;

// A wait that finds input ready and then reads nothing, this many times in a
// row, means the terminal is gone.
constexpr int emptyReadsAtEnd = 3;

// Keys typed ahead are held here until a page asks; past this much, they
// wait in the terminal's own queue instead.
constexpr std::size_t heldInputLimit = std::size_t{1} << 20;

// Curses writes characters beyond ASCII in the locale's encoding. A locale
// left at plain ASCII (none set) gets UTF-8, which terminals speak today.
void useTheLocalesCharacters() {
  const char* chosen = std::setlocale(LC_CTYPE, "");
  if (chosen == nullptr || std::string_view(nl_langinfo(CODESET)) == "ANSI_X3.4-1968") {
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

// Why curses cannot drive the terminal that TERM names.
std::string unusableTerminalMessage(const char* type) {
  if (type == nullptr || *type == '\0') {
    return "TERM is not set: Teleoptimetrics II needs it to name the type of this terminal, such as xterm";
  }
  const std::string named = std::string("a terminal of type '") + type + "' (TERM)";
  if (!terminfoEntryInstalled(type)) {
    return "Teleoptimetrics II cannot drive " + named +
           ": no terminfo entry for it is installed (Debian's ncurses-term holds many); install one or set "
           "TERM to an installed type, such as xterm";
  }
  return "Teleoptimetrics II cannot drive " + named + "; it needs one with cursor addressing, such as xterm";
}

}  // namespace

NcursesTerminal::Impl* NcursesTerminal::Impl::live = nullptr;

// std::exit skips destructors; the terminal still has to be given back.
void NcursesTerminal::Impl::shutDownAtExit() {
  if (live != nullptr) live->shutdown();
}

NcursesTerminal::Impl::Impl() {
  if (live != nullptr) throw std::runtime_error("the terminal is already in use");
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    throw std::runtime_error(
        "Teleoptimetrics II runs in a terminal: standard input and output must both be one");
  }
  signals_.saveBeforeCurses();
  useTheLocalesCharacters();
  // The size comes from the terminal, never from stale LINES and COLUMNS.
  use_env(FALSE);
  use_tioctl(TRUE);
  curses_ = newterm(nullptr, stdout, stdin);
  // Curses takes on a terminal without cursor addressing too, and scrolls it.
  if (curses_ != nullptr && !hasCapability("cup")) {
    endwin();
    delscreen(curses_);
    curses_ = nullptr;
  }
  if (curses_ == nullptr) throw std::runtime_error(unusableTerminalMessage(std::getenv("TERM")));
  live = this;
  static const bool exitHookRegistered = std::atexit(shutDownAtExit) == 0;
  (void)exitHookRegistered;
  try {
    setUpCurses();
    sys::openEndSignalWake();
    if (sys::endSignalFd() < 0) throw std::runtime_error("cannot create the terminal's wake-up pipe");
    signals_.install();
    armCrashRestore();
  } catch (...) {
    shutdown();  // a constructor that throws gets no destructor
    throw;
  }
}

void NcursesTerminal::Impl::setUpCurses() {
  raw();  // Ctrl-C, Ctrl-S and Ctrl-Z are keys; Ctrl-C ends the run by hand
  noecho();
  nonl();
  // The terminal sends application-mode keys; the keys are read and
  // decoded here, curses only draws.
  keypad(stdscr, TRUE);
  keys_ = KeyDecoder(knownKeySequences(), translateKey, std::chrono::milliseconds(escapeDelayMs));
  typeahead(-1);  // keys typed ahead must not hold back the screen
  scrollok(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  setUpColours();
  pasteOn_ = pasteModeText(true);
  pasteOff_ = pasteModeText(false);
  writeAll(pasteOn_);
}

void NcursesTerminal::Impl::shutdown() noexcept {
  if (finished_) return;
  finished_ = true;
  try {
    if (curses_ != nullptr) {
      if (suspended_) writeAll(scrollRegionText(0, LINES - 1));
      writeAll(pasteOff_);
      endwin();
      (void)std::fflush(stdout);
      // The page goes onto the normal screen as the program left it.
      if (keptPage_ && !inputEnded_ && LINES >= screenRows && COLS >= screenColumns) {
        writeAll(keptPageText(*keptPage_, colours_));
      }
      delscreen(curses_);
      curses_ = nullptr;
    }
  } catch (...) {
    // Nothing more can be done for a terminal while giving it back.
  }
  // Keys typed ahead were meant for us, not for whatever reads next.
  tcflush(STDIN_FILENO, TCIFLUSH);
  signals_.restore();
  if (live == this) live = nullptr;
}

void NcursesTerminal::Impl::throwIfEnded() const {
  if (const int signal = sys::pendingEndSignal(); signal != 0) {
    throw ProgramEnd{ProgramEnd::Reason::Signal, signal};
  }
  if (inputEnded_) throw ProgramEnd{ProgramEnd::Reason::EndOfInput};
}

// Blocks until input is ready (when asked for), a signal arrives or the
// deadline passes; true when the input is ready. A deadline that has passed
// makes it a look that does not block.
bool NcursesTerminal::Impl::wait(bool forInput, std::optional<Instant> deadline) {
  timespec timeout{};
  const timespec* limit = nullptr;
  if (deadline) {
    const Instant left = std::max(*deadline - now(), Instant::zero());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    timeout.tv_sec = static_cast<std::time_t>(seconds.count());
    timeout.tv_nsec = static_cast<long>((left - seconds).count());
    limit = &timeout;
  }
  // Hang-up and errors on the input are reported even when not asked for.
  std::array<pollfd, 3> fds{pollfd{STDIN_FILENO, static_cast<short>(forInput ? POLLIN : 0), 0},
                            pollfd{signals_.resizeWakeFd(), POLLIN, 0},
                            pollfd{sys::endSignalFd(), POLLIN, 0}};
  const int ready = ppoll(fds.data(), fds.size(), limit, nullptr);
  if (ready < 0) {
    if (errno == EINTR || errno == EAGAIN) return false;
    inputEnded_ = true;
    throw ProgramEnd{ProgramEnd::Reason::EndOfInput};
  }
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    inputEnded_ = true;
    throw ProgramEnd{ProgramEnd::Reason::EndOfInput};
  }
  return (fds[0].revents & POLLIN) != 0;
}

// Reads what the terminal has sent into the decoder. Ctrl-C among it ends
// the run at once, whatever came before it.
void NcursesTerminal::Impl::takeInput() {
  std::array<char, 4096> bytes{};
  const ssize_t got = ::read(STDIN_FILENO, bytes.data(), bytes.size());
  if (got > 0) {
    emptyReads_ = 0;
    keys_.feed(std::string_view(bytes.data(), static_cast<std::size_t>(got)), now());
    if (keys_.holds(interruptKey)) sys::noteEndSignal(SIGINT);
  } else if ((got == 0 || errno == EIO) && ++emptyReads_ >= emptyReadsAtEnd) {
    inputEnded_ = true;
  }
  throwIfEnded();
}

KeyCode NcursesTerminal::Impl::readKey(std::optional<Instant> deadline) {
  for (;;) {
    throwIfEnded();
    if (takeResize()) draw();
    const KeyCode key = keys_.next(now());
    if (!key.empty()) return key;
    // A sequence still arriving is waited for, a little.
    std::optional<Instant> until = deadline;
    if (const auto decided = keys_.decidedAt(); decided && (!until || *decided < *until)) until = decided;
    if (wait(true, until)) {
      takeInput();
      continue;
    }
    if (deadline && *deadline <= now()) return {};
  }
}

// Keys are not taken as keys during a pause, but read all the same, so that
// a Ctrl-C among them is seen at once.
void NcursesTerminal::Impl::sleepUntil(Instant deadline) {
  for (;;) {
    throwIfEnded();
    if (takeResize()) draw();
    if (now() >= deadline) return;
    if (wait(keys_.held() < heldInputLimit, deadline)) takeInput();
  }
}

void NcursesTerminal::Impl::suspend(int keptRows) {
  if (suspended_) return;
  takeResize();
  def_prog_mode();
  reset_shell_mode();  // the modes from before the program, keypad off
  const int kept = std::clamp(keptRows, 0, LINES - 1);
  // Setting the region homes the cursor on many terminals: move after it.
  writeAll(pasteOff_ + capabilityText("sgr0") + scrollRegionText(kept, LINES - 1) + cursorText(kept, 0) +
           capabilityText("cnorm"));
  signals_.childStarts();
  suspended_ = true;
}

void NcursesTerminal::Impl::resume(const Screen& screen) {
  if (suspended_) {
    // A child with the terminal's foreground gets the size changes, we do
    // not: the size is read again whatever we were told.
    signals_.checkSizeAgain();
    takeResize();
    writeAll(scrollRegionText(0, LINES - 1));
    reset_prog_mode();
    keypad(stdscr, TRUE);
    writeAll(pasteOn_);
    signals_.childEnded();
    suspended_ = false;
    clearok(curscr, TRUE);  // the child drew over our rows
    relayout_ = true;
  }
  present(screen);
}

NcursesTerminal::NcursesTerminal() : impl_(std::make_unique<Impl>()) {}
NcursesTerminal::~NcursesTerminal() = default;

void NcursesTerminal::present(const Screen& screen) { impl_->present(screen); }
KeyCode NcursesTerminal::readKey(std::optional<Instant> deadline) { return impl_->readKey(deadline); }
void NcursesTerminal::sleepUntil(Instant deadline) { impl_->sleepUntil(deadline); }
Instant NcursesTerminal::now() { return impl_->now(); }

TimeOfDay NcursesTerminal::timeOfDay() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
}

void NcursesTerminal::suspend(int keptRows) { impl_->suspend(keptRows); }
void NcursesTerminal::resume(const Screen& screen) { impl_->resume(screen); }
void NcursesTerminal::keepPageAtEnd(const Screen& screen) { impl_->keepPageAtEnd(screen); }

}  // namespace console
