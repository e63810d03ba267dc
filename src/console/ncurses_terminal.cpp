#include "console/ncurses_terminal.hpp"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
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
#include <string_view>

#include "console/failure.hpp"
#include "console/key_decoder.hpp"
#include "console/ncurses_keys.hpp"
#include "console/terminal_signals.hpp"
#include "console/terminfo_text.hpp"
#include "sys/end_signal.hpp"

// Last: curses defines many short macros.
#include <curses.h>

namespace console {

namespace {

// Ctrl-C: raw mode delivers it as a key rather than as SIGINT.
constexpr char interruptKey = 3;

// How long the rest of an escape sequence may take, so Esc is not held long.
constexpr int escapeDelayMs = 25;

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

}  // namespace

class NcursesTerminal::Impl {
 public:
  Impl();
  ~Impl() { shutdown(); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void present(const Screen& screen);
  KeyCode readKey(std::optional<Instant> deadline);
  void sleepUntil(Instant deadline);
  Instant now() const { return std::chrono::steady_clock::now() - start_; }
  void suspend(int keptRows);
  void resume(const Screen& screen);
  void keepPageAtEnd(const Screen& screen) { keptPage_ = screen; }

  // Gives the terminal back; safe to call more than once.
  void shutdown() noexcept;

  static Impl* live;
  static void shutDownAtExit();

 private:
  void setUpColours();
  void setUpCurses();
  void armCrashRestore();
  void throwIfEnded() const;
  bool takeResize();
  void draw();
  void drawCharactersBeyondAscii(int row);
  bool wait(bool forInput, std::optional<Instant> deadline);
  void takeInput();

  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  TerminalSignals signals_;
  SCREEN* curses_ = nullptr;
  KeyDecoder keys_{{}, translateKey, std::chrono::milliseconds(escapeDelayMs)};
  int colours_ = 0;
  std::array<chtype, 32> attributes_{};
  std::optional<Screen> shown_;
  std::optional<Screen> keptPage_;
  bool relayout_ = true;  // erase the window before the next draw
  bool suspended_ = false;
  bool inputEnded_ = false;
  int emptyReads_ = 0;
  bool finished_ = false;
};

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
  if (curses_ == nullptr) {
    const char* type = std::getenv("TERM");
    throw std::runtime_error(std::string("Teleoptimetrics II cannot drive a terminal of type '") +
                             (type != nullptr ? type : "") +
                             "' (TERM); it needs one with cursor addressing, such as xterm");
  }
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
}

void NcursesTerminal::Impl::setUpColours() {
  if (has_colors() && start_color() == OK) {
    colours_ = COLORS >= 16 && COLOR_PAIRS > 16 ? 16 : 8;
    // Pair n + 1 is ANSI colour n on black.
    for (int colour = 0; colour < colours_; ++colour) {
      init_pair(static_cast<short>(colour + 1), static_cast<short>(colour), COLOR_BLACK);
    }
  }
  for (std::size_t number = 0; number < attributes_.size(); ++number) {
    const CellStyle style = cellStyle(static_cast<int>(number), colours_);
    chtype attribute = A_NORMAL;
    if (colours_ > 0) attribute |= static_cast<chtype>(COLOR_PAIR(style.colour + 1));
    if (style.bold) attribute |= A_BOLD;
    if (style.blink) attribute |= A_BLINK;
    attributes_[number] = attribute;
  }
  wbkgd(stdscr, ' ' | attributes_[7]);
}

// What a crash writes before it dies: plain attributes, the whole screen as
// scroll region, a visible cursor, the keypad in normal mode, the normal
// screen.
void NcursesTerminal::Impl::armCrashRestore() {
  signals_.armCrashRestore(capabilityText("sgr0") + scrollRegionText(0, LINES - 1) + capabilityText("cnorm") +
                           capabilityText("rmkx") + capabilityText("rmcup"));
}

void NcursesTerminal::Impl::shutdown() noexcept {
  if (finished_) return;
  finished_ = true;
  try {
    if (curses_ != nullptr) {
      if (suspended_) writeAll(scrollRegionText(0, LINES - 1));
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

// Follows a size change that a signal reported; true when there was one.
bool NcursesTerminal::Impl::takeResize() {
  if (!signals_.takeResize()) return false;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      is_term_resized(size.ws_row, size.ws_col)) {
    resizeterm(size.ws_row, size.ws_col);
  }
  relayout_ = true;
  armCrashRestore();
  return true;
}

void NcursesTerminal::Impl::draw() {
  if (!shown_ || suspended_) return;
  if (relayout_) {
    werase(stdscr);
    relayout_ = false;
  }
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  if (rows < screenRows || columns < screenColumns) {
    werase(stdscr);
    relayout_ = true;  // the page comes back on a clean window
    wattrset(stdscr, static_cast<int>(attributes_[7]));
    const std::vector<std::string> lines = smallTerminalMessage(columns, rows);
    const int shownLines = std::min(static_cast<int>(lines.size()), rows);
    for (int i = 0; i < shownLines; ++i) mvwaddnstr(stdscr, i, 0, lines[i].c_str(), columns);
    wmove(stdscr, std::min(shownLines, rows - 1), 0);
    wrefresh(stdscr);
    return;
  }
  const Screen& screen = *shown_;
  std::array<chtype, screenColumns> line{};
  for (int row = 1; row <= screenRows; ++row) {
    bool beyondAscii = false;
    for (int column = 1; column <= screenColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      const bool printable = cell.character >= 32 && cell.character < 127;
      beyondAscii = beyondAscii || cell.character >= 0x80;
      line[column - 1] = static_cast<chtype>(printable ? cell.character : U'?') |
                         attributes_[cell.colour % attributes_.size()];
    }
    // Copies cells without moving the cursor, so the last cell cannot scroll.
    mvwaddchnstr(stdscr, row - 1, 0, line.data(), screenColumns);
    if (beyondAscii) drawCharactersBeyondAscii(row);
  }
  // A due scroll leaves the cursor on row 24, column 1, as the model has it.
  wmove(stdscr, screen.cursorRow() - 1, screen.cursorColumn() - 1);
  wrefresh(stdscr);
}

// Over the ? that stands for them: the characters that take one column.
void NcursesTerminal::Impl::drawCharactersBeyondAscii(int row) {
  for (int column = 1; column <= screenColumns; ++column) {
    const Cell& cell = shown_->at(row, column);
    const auto wide = static_cast<wchar_t>(cell.character);
    if (cell.character < 0xA0 || wcwidth(wide) != 1) continue;
    const chtype attribute = attributes_[cell.colour % attributes_.size()];
    const std::array<wchar_t, 2> text{wide, L'\0'};
    cchar_t shown{};
    if (setcchar(&shown, text.data(), static_cast<attr_t>(attribute & ~A_COLOR),
                 static_cast<short>(PAIR_NUMBER(attribute)), nullptr) == OK) {
      mvwadd_wchnstr(stdscr, row - 1, column - 1, &shown, 1);
    }
  }
}

void NcursesTerminal::Impl::present(const Screen& screen) {
  takeResize();
  // An unchanged page costs a comparison and writes nothing.
  if (!relayout_ && shown_ && *shown_ == screen) return;
  shown_ = screen;
  draw();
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
  writeAll(capabilityText("sgr0") + scrollRegionText(kept, LINES - 1) + cursorText(kept, 0) +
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
