#include "console/ncurses_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string_view>

#include "console/failure.hpp"
#include "sys/end_signal.hpp"

// Last: curses defines many short macros.
#include <curses.h>
#include <termcap.h>

namespace console {

namespace {

// The palette numbers follow the PC text attribute (blue 1, red 4); ANSI and
// curses put red at 1 and blue at 4.
constexpr std::array<int, 8> ansiOfPalette = {0, 4, 2, 6, 1, 5, 3, 7};

// Keys that give no character reach the program as a zero followed by the
// scan code of the PC keyboard (F1 is 59, Left 75: see KeyCode). Curses
// numbers those keys from KEY_MIN up; this table gives each its scan code.
// A few character keys arrive in more than one form and are listed too.
// Curses keys not listed still come as a two-character code (unknownScan),
// so that no one-character choice ever takes them.
struct KeyTranslation {
  int cursesKey;
  KeyCode code;
};

constexpr unsigned char unknownScan = 0;
constexpr unsigned char keypadCentreScan = 76;
constexpr unsigned char shiftTabScan = 15;
constexpr unsigned char ctrlAtScan = 3;  // Ctrl-@ (Ctrl-Space) on a PC

constexpr std::array keyTranslations = {
    KeyTranslation{'\r', KeyCode::character(KeyCode::enter)},
    KeyTranslation{'\n', KeyCode::character(KeyCode::enter)},
    KeyTranslation{KEY_ENTER, KeyCode::character(KeyCode::enter)},
    KeyTranslation{'\b', KeyCode::character(KeyCode::backspace)},
    KeyTranslation{127, KeyCode::character(KeyCode::backspace)},
    KeyTranslation{KEY_BACKSPACE, KeyCode::character(KeyCode::backspace)},
    KeyTranslation{0, KeyCode::extended(ctrlAtScan)},
    KeyTranslation{KEY_F(1), KeyCode::extended(KeyCode::F1)},
    KeyTranslation{KEY_F(2), KeyCode::extended(KeyCode::F2)},
    KeyTranslation{KEY_F(3), KeyCode::extended(KeyCode::F3)},
    KeyTranslation{KEY_F(4), KeyCode::extended(KeyCode::F4)},
    KeyTranslation{KEY_F(5), KeyCode::extended(KeyCode::F5)},
    KeyTranslation{KEY_F(6), KeyCode::extended(KeyCode::F6)},
    KeyTranslation{KEY_F(7), KeyCode::extended(KeyCode::F7)},
    KeyTranslation{KEY_F(8), KeyCode::extended(KeyCode::F8)},
    KeyTranslation{KEY_F(9), KeyCode::extended(KeyCode::F9)},
    KeyTranslation{KEY_F(10), KeyCode::extended(KeyCode::F10)},
    KeyTranslation{KEY_F(11), KeyCode::extended(KeyCode::F11)},
    KeyTranslation{KEY_F(12), KeyCode::extended(KeyCode::F12)},
    KeyTranslation{KEY_UP, KeyCode::extended(KeyCode::Up)},
    KeyTranslation{KEY_DOWN, KeyCode::extended(KeyCode::Down)},
    KeyTranslation{KEY_LEFT, KeyCode::extended(KeyCode::Left)},
    KeyTranslation{KEY_RIGHT, KeyCode::extended(KeyCode::Right)},
    KeyTranslation{KEY_HOME, KeyCode::extended(KeyCode::Home)},
    KeyTranslation{KEY_END, KeyCode::extended(KeyCode::End)},
    KeyTranslation{KEY_PPAGE, KeyCode::extended(KeyCode::PageUp)},
    KeyTranslation{KEY_NPAGE, KeyCode::extended(KeyCode::PageDown)},
    KeyTranslation{KEY_IC, KeyCode::extended(KeyCode::Insert)},
    KeyTranslation{KEY_DC, KeyCode::extended(KeyCode::Delete)},
    // Some terminals send Home and End under the names of old DEC keys.
    KeyTranslation{KEY_FIND, KeyCode::extended(KeyCode::Home)},
    KeyTranslation{KEY_SELECT, KeyCode::extended(KeyCode::End)},
    // The keypad's corners and centre, when the terminal tells them apart.
    KeyTranslation{KEY_A1, KeyCode::extended(KeyCode::Home)},
    KeyTranslation{KEY_A3, KeyCode::extended(KeyCode::PageUp)},
    KeyTranslation{KEY_B2, KeyCode::extended(keypadCentreScan)},
    KeyTranslation{KEY_C1, KeyCode::extended(KeyCode::End)},
    KeyTranslation{KEY_C3, KeyCode::extended(KeyCode::PageDown)},
    KeyTranslation{KEY_BTAB, KeyCode::extended(shiftTabScan)},
    // Not keys at all.
    KeyTranslation{KEY_RESIZE, KeyCode{}},
    KeyTranslation{KEY_MOUSE, KeyCode{}},
};

// Sequences curses is taught besides the terminal's description.
struct KeySequence {
  const char* sequence;
  int key;  // a curses key, or the character the key carries
};

// Keypad keys in application mode, which curses' keypad() switches on: the
// terminal then sends these instead of the digits and signs on the keys.
// Terminfo rarely lists them all (and calls the 7 "A1"), so they always mean
// the characters on the keys: numbers are typed on the keypad.
constexpr std::array keypadSequences = {
    KeySequence{"\033Op", '0'}, KeySequence{"\033Oq", '1'}, KeySequence{"\033Or", '2'},
    KeySequence{"\033Os", '3'}, KeySequence{"\033Ot", '4'}, KeySequence{"\033Ou", '5'},
    KeySequence{"\033Ov", '6'}, KeySequence{"\033Ow", '7'}, KeySequence{"\033Ox", '8'},
    KeySequence{"\033Oy", '9'}, KeySequence{"\033On", '.'}, KeySequence{"\033Ol", ','},
    KeySequence{"\033Ok", '+'}, KeySequence{"\033Om", '-'}, KeySequence{"\033Oj", '*'},
    KeySequence{"\033Oo", '/'}, KeySequence{"\033OX", '='}, KeySequence{"\033OM", KEY_ENTER},
};

// What common terminals send for the keys the program knows, in both cursor
// modes and in the VT220, rxvt and Linux console styles. A TERM that does not
// match the terminal (xterm inside tmux, say) would otherwise deliver them as
// Esc and stray characters, which a typed number would take in. Only used
// where the terminal's own description does not say otherwise.
constexpr std::array commonSequences = {
    KeySequence{"\033[A", KEY_UP},      KeySequence{"\033OA", KEY_UP},
    KeySequence{"\033[B", KEY_DOWN},    KeySequence{"\033OB", KEY_DOWN},
    KeySequence{"\033[C", KEY_RIGHT},   KeySequence{"\033OC", KEY_RIGHT},
    KeySequence{"\033[D", KEY_LEFT},    KeySequence{"\033OD", KEY_LEFT},
    KeySequence{"\033[H", KEY_HOME},    KeySequence{"\033OH", KEY_HOME},
    KeySequence{"\033[1~", KEY_HOME},   KeySequence{"\033[7~", KEY_HOME},
    KeySequence{"\033[F", KEY_END},     KeySequence{"\033OF", KEY_END},
    KeySequence{"\033[4~", KEY_END},    KeySequence{"\033[8~", KEY_END},
    KeySequence{"\033[2~", KEY_IC},     KeySequence{"\033[3~", KEY_DC},
    KeySequence{"\033[5~", KEY_PPAGE},  KeySequence{"\033[6~", KEY_NPAGE},
    KeySequence{"\033OP", KEY_F(1)},    KeySequence{"\033[11~", KEY_F(1)},
    KeySequence{"\033[[A", KEY_F(1)},   KeySequence{"\033OQ", KEY_F(2)},
    KeySequence{"\033[12~", KEY_F(2)},  KeySequence{"\033[[B", KEY_F(2)},
    KeySequence{"\033OR", KEY_F(3)},    KeySequence{"\033[13~", KEY_F(3)},
    KeySequence{"\033[[C", KEY_F(3)},   KeySequence{"\033OS", KEY_F(4)},
    KeySequence{"\033[14~", KEY_F(4)},  KeySequence{"\033[[D", KEY_F(4)},
    KeySequence{"\033[15~", KEY_F(5)},  KeySequence{"\033[[E", KEY_F(5)},
    KeySequence{"\033[17~", KEY_F(6)},  KeySequence{"\033[18~", KEY_F(7)},
    KeySequence{"\033[19~", KEY_F(8)},  KeySequence{"\033[20~", KEY_F(9)},
    KeySequence{"\033[21~", KEY_F(10)}, KeySequence{"\033[23~", KEY_F(11)},
    KeySequence{"\033[24~", KEY_F(12)}, KeySequence{"\033[Z", KEY_BTAB},
};

// Ctrl-C: raw mode delivers it as a key rather than as SIGINT.
constexpr int interruptKey = 3;

// A wait that finds input ready and then reads nothing, this many times in a
// row, means the terminal is gone.
constexpr int emptyReadsAtEnd = 3;

// Signals that end the run: the handler only records them.
constexpr std::array endingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// Signals that kill the process: the handler puts the terminal back first.
constexpr std::array crashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// State shared with the signal handlers.
volatile std::sig_atomic_t resizePending = 0;
volatile std::sig_atomic_t childRunning = 0;
volatile std::sig_atomic_t crashRestoreArmed = 0;
volatile std::sig_atomic_t crashResetLength = 0;
int wakeWriteFd = -1;
std::array<char, 512> crashReset{};
termios savedInputModes{};
termios savedOutputModes{};
bool inputModesSaved = false;
bool outputModesSaved = false;
std::array<struct sigaction, crashSignals.size()> previousCrashActions{};
// Lets the crash handler run when the stack itself has overflowed.
alignas(16) std::array<char, std::size_t{64} * 1024> alternateStack{};

void wakeWaiter() {
  const int savedErrno = errno;
  if (wakeWriteFd >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wakeWriteFd, &byte, 1);
  }
  errno = savedErrno;
}

void onEndingSignal(int signal) {
  // Typed in the child's terminal, these are the child's business.
  if (childRunning != 0 && (signal == SIGINT || signal == SIGQUIT)) return;
  sys::noteEndSignal(signal);
}

void onResize(int) {
  resizePending = 1;
  wakeWaiter();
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
  }
  for (std::size_t i = 0; i < crashSignals.size(); ++i) {
    if (crashSignals[i] == signal) sigaction(signal, &previousCrashActions[i], nullptr);
  }
  // Blocked until the handler returns, then acted on as before we came.
  (void)raise(signal);
}

void writeAll(std::string_view bytes) {
  int stalls = 0;
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN) && ++stalls < 100) {
      continue;
    } else {
      return;  // a terminal that is gone takes nothing more
    }
  }
}

// tputs has no context argument; output goes to this while it runs.
std::string* tputsSink = nullptr;

int appendToSink(int c) {
  tputsSink->push_back(static_cast<char>(c));
  return c;
}

// A terminfo string with its padding worked out, or nothing.
std::string terminalText(const char* capability) {
  std::string text;
  if (capability == nullptr) return text;
  tputsSink = &text;
  tputs(capability, 1, appendToSink);
  tputsSink = nullptr;
  return text;
}

const char* capability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr's way of saying "cancelled" is the address -1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
  return value;
}

std::string scrollRegionText(int top, int bottom) {
  const char* region = capability("csr");
  return region == nullptr ? std::string{} : terminalText(tiparm(region, top, bottom));
}

std::string cursorText(int row, int column) {
  const char* move = capability("cup");
  return move == nullptr ? std::string{} : terminalText(tiparm(move, row, column));
}

// Attributes for a run of text written outside curses.
std::string styleText(int colour, int terminalColours) {
  const CellStyle style = cellStyle(colour, terminalColours);
  std::string text = terminalText(capability("sgr0"));
  if (terminalColours >= 8) {
    if (const char* foreground = capability("setaf")) text += terminalText(tiparm(foreground, style.colour));
  }
  if (style.bold) text += terminalText(capability("bold"));
  if (style.blink) text += terminalText(capability("blink"));
  return text;
}

char shownCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 32 && code < 127 ? c : '?';
}

}  // namespace

CellStyle cellStyle(int colour, int terminalColours) {
  const int clamped = std::clamp(colour, 0, 31);
  const int palette = clamped % 16;
  const bool bright = palette >= 8;
  CellStyle style;
  style.blink = clamped >= 16;
  if (terminalColours >= 16) {
    style.colour = ansiOfPalette[palette % 8] + (bright ? 8 : 0);
  } else {
    style.colour = ansiOfPalette[palette % 8];
    style.bold = bright;
  }
  return style;
}

KeyCode translateKey(int cursesKey) {
  for (const KeyTranslation& entry : keyTranslations) {
    if (entry.cursesKey == cursesKey) return entry.code;
  }
  if (cursesKey > 0 && cursesKey < 128) return KeyCode::character(static_cast<char>(cursesKey));
  if (cursesKey >= KEY_MIN) return KeyCode::extended(unknownScan);
  return {};  // ERR, or a byte of a character beyond ASCII
}

std::vector<std::string> smallTerminalMessage(int width, int height) {
  const std::string text = "Teleoptimetrics II needs a terminal of at least " +
                           std::to_string(screenColumns) + " x " + std::to_string(screenRows) +
                           "; this one is " + std::to_string(width) + " x " + std::to_string(height) +
                           ". Please enlarge it.";
  std::vector<std::string> lines;
  if (width < 1) return lines;
  const auto limit = static_cast<std::size_t>(width);
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() <= limit) {
      line += ' ' + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    // A word wider than the terminal is cut into pieces.
    while (word.size() > limit) {
      lines.push_back(word.substr(0, limit));
      word.erase(0, limit);
    }
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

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
  void saveHandlers();
  void installHandlers();
  void restoreHandlers();
  void armCrashRestore();
  void throwIfEnded() const;
  bool takeResize();
  void draw();
  bool wait(bool forInput, std::optional<Instant> deadline);
  void drainWakeups() const;
  void writeKeptPage() const;

  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  SCREEN* curses_ = nullptr;
  int wakeReadFd_ = -1;
  int wakeWriteFd_ = -1;
  int colours_ = 0;
  std::array<chtype, 32> attributes_{};
  std::optional<Screen> shown_;
  std::optional<Screen> keptPage_;
  bool relayout_ = true;  // erase the window before the next draw
  bool suspended_ = false;
  bool inputEnded_ = false;
  bool ownAlternateStack_ = false;
  int emptyReads_ = 0;
  std::array<struct sigaction, endingSignals.size()> previousEnding_{};
  struct sigaction previousResize_ {};
  struct sigaction stopBeforeChild_ {};
  bool handlersInstalled_ = false;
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
  inputModesSaved = tcgetattr(STDIN_FILENO, &savedInputModes) == 0;
  outputModesSaved = tcgetattr(STDOUT_FILENO, &savedOutputModes) == 0;

  saveHandlers();
  curses_ = newterm(nullptr, stdout, stdin);
  // Curses takes on a terminal without cursor addressing too, and scrolls it.
  if (curses_ != nullptr && capability("cup") == nullptr) {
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
    int pipeFds[2];
    if (sys::endSignalFd() < 0 || pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
      throw std::runtime_error("cannot create the terminal's wake-up pipe");
    }
    wakeReadFd_ = pipeFds[0];
    wakeWriteFd_ = pipeFds[1];
    wakeWriteFd = wakeWriteFd_;
    installHandlers();
    armCrashRestore();
  } catch (...) {
    shutdown();  // a constructor that throws gets no destructor
    throw;
  }
}

void NcursesTerminal::Impl::setUpCurses() {
  raw();  // Ctrl-C, Ctrl-S and Ctrl-Z are keys; Ctrl-C ends the run by hand
  noecho();
  nonl();  // Enter arrives as 13
  keypad(stdscr, TRUE);
  for (const KeySequence& entry : keypadSequences) define_key(entry.sequence, entry.key);
  for (const KeySequence& entry : commonSequences) {
    if (key_defined(entry.sequence) == 0) define_key(entry.sequence, entry.key);
  }
  set_escdelay(25);
  typeahead(-1);  // keys typed ahead must not hold back the screen
  scrollok(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  // Never blocks: the waiting is done in ppoll() beside the signal pipe.
  nodelay(stdscr, TRUE);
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

// Taken before curses puts in handlers of its own, so that the end leaves
// the process as it found it.
void NcursesTerminal::Impl::saveHandlers() {
  for (std::size_t i = 0; i < endingSignals.size(); ++i) {
    sigaction(endingSignals[i], nullptr, &previousEnding_[i]);
  }
  sigaction(SIGWINCH, nullptr, &previousResize_);
}

void NcursesTerminal::Impl::installHandlers() {
  sys::resetEndSignal();
  resizePending = 0;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // other code's reads and waitpid carry on
  action.sa_handler = onEndingSignal;
  for (int signal : endingSignals) sigaction(signal, &action, nullptr);
  // Replaces curses' own: the resize is taken up in the wait loop instead.
  action.sa_handler = onResize;
  sigaction(SIGWINCH, &action, nullptr);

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
  for (std::size_t i = 0; i < crashSignals.size(); ++i) {
    sigaction(crashSignals[i], &crash, &previousCrashActions[i]);
  }
  handlersInstalled_ = true;
}

void NcursesTerminal::Impl::restoreHandlers() {
  if (!handlersInstalled_) return;
  handlersInstalled_ = false;
  for (std::size_t i = 0; i < crashSignals.size(); ++i) {
    sigaction(crashSignals[i], &previousCrashActions[i], nullptr);
  }
  for (std::size_t i = 0; i < endingSignals.size(); ++i) {
    sigaction(endingSignals[i], &previousEnding_[i], nullptr);
  }
  sigaction(SIGWINCH, &previousResize_, nullptr);
  if (suspended_) sigaction(SIGTSTP, &stopBeforeChild_, nullptr);
  if (ownAlternateStack_) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    ownAlternateStack_ = false;
  }
}

// What a crash writes before it dies: plain attributes, the whole screen as
// scroll region, a visible cursor, the keypad in normal mode, the normal
// screen.
void NcursesTerminal::Impl::armCrashRestore() {
  crashRestoreArmed = 0;
  const std::string reset = terminalText(capability("sgr0")) + scrollRegionText(0, LINES - 1) +
                            terminalText(capability("cnorm")) + terminalText(capability("rmkx")) +
                            terminalText(capability("rmcup"));
  const std::size_t length = std::min(reset.size(), crashReset.size());
  std::memcpy(crashReset.data(), reset.data(), length);
  crashResetLength = static_cast<std::sig_atomic_t>(length);
  crashRestoreArmed = 1;
}

void NcursesTerminal::Impl::shutdown() noexcept {
  if (finished_) return;
  finished_ = true;
  try {
    if (curses_ != nullptr) {
      if (suspended_) writeAll(scrollRegionText(0, LINES - 1));
      endwin();
      (void)std::fflush(stdout);
      if (keptPage_ && !inputEnded_) writeKeptPage();
      delscreen(curses_);
      curses_ = nullptr;
    }
  } catch (...) {
    // Nothing more can be done for a terminal while giving it back.
  }
  crashRestoreArmed = 0;
  restoreHandlers();
  wakeWriteFd = -1;
  for (int* fd : {&wakeReadFd_, &wakeWriteFd_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  childRunning = 0;
  if (live == this) live = nullptr;
}

// The page goes onto the normal screen as the program left it: its rows at
// the top, the cursor where the page had it.
void NcursesTerminal::Impl::writeKeptPage() const {
  if (LINES < screenRows || COLS < screenColumns) return;  // it would not fit
  const Screen& page = *keptPage_;
  int lastRow = page.cursorRow();
  for (int row = screenRows; row > lastRow; --row) {
    if (page.rowText(row).find_first_not_of(' ') != std::string_view::npos) {
      lastRow = row;
      break;
    }
  }
  std::string out = terminalText(capability("sgr0")) + terminalText(capability("clear"));
  for (int row = 1; row <= lastRow; ++row) {
    const std::string_view text = page.rowText(row);
    const std::size_t used = text.find_last_not_of(' ');
    if (used == std::string_view::npos) continue;
    out += cursorText(row - 1, 0);
    int runColour = -1;
    for (int column = 1; column <= static_cast<int>(used) + 1; ++column) {
      const Cell& cell = page.at(row, column);
      if (cell.colour != runColour) {
        runColour = cell.colour;
        out += styleText(runColour, colours_);
      }
      out += shownCharacter(cell.character);
    }
    out += terminalText(capability("sgr0"));
  }
  out += cursorText(page.cursorRow() - 1, page.cursorColumn() - 1);
  writeAll(out);
}

void NcursesTerminal::Impl::throwIfEnded() const {
  if (const int signal = sys::pendingEndSignal(); signal != 0) {
    throw ProgramEnd{ProgramEnd::Reason::Signal, signal};
  }
  if (inputEnded_) throw ProgramEnd{ProgramEnd::Reason::EndOfInput};
}

// Follows a size change that a signal reported; true when there was one.
bool NcursesTerminal::Impl::takeResize() {
  if (resizePending == 0) return false;
  resizePending = 0;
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
    for (int column = 1; column <= screenColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      line[column - 1] = static_cast<chtype>(static_cast<unsigned char>(shownCharacter(cell.character))) |
                         attributes_[cell.colour % attributes_.size()];
    }
    // Copies cells without moving the cursor, so the last cell cannot scroll.
    mvwaddchnstr(stdscr, row - 1, 0, line.data(), screenColumns);
  }
  // A due scroll leaves the cursor on row 24, column 1, as the model has it.
  wmove(stdscr, screen.cursorRow() - 1, screen.cursorColumn() - 1);
  wrefresh(stdscr);
}

void NcursesTerminal::Impl::present(const Screen& screen) {
  takeResize();
  // An unchanged page costs a comparison and writes nothing.
  if (!relayout_ && shown_ && *shown_ == screen) return;
  shown_ = screen;
  draw();
}

void NcursesTerminal::Impl::drainWakeups() const {
  std::array<char, 64> bytes{};
  while (::read(wakeReadFd_, bytes.data(), bytes.size()) > 0) {
  }
}

// Blocks until input is ready (when asked for), a signal arrives or the
// deadline passes; true when the input is ready.
bool NcursesTerminal::Impl::wait(bool forInput, std::optional<Instant> deadline) {
  timespec timeout{};
  const timespec* limit = nullptr;
  if (deadline) {
    const Instant left = *deadline - now();
    if (left <= Instant::zero()) return false;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    timeout.tv_sec = static_cast<std::time_t>(seconds.count());
    timeout.tv_nsec = static_cast<long>((left - seconds).count());
    limit = &timeout;
  }
  // Hang-up and errors on the input are reported even when not asked for.
  std::array<pollfd, 3> fds{pollfd{STDIN_FILENO, static_cast<short>(forInput ? POLLIN : 0), 0},
                            pollfd{wakeReadFd_, POLLIN, 0}, pollfd{sys::endSignalFd(), POLLIN, 0}};
  const int ready = ppoll(fds.data(), fds.size(), limit, nullptr);
  if (ready < 0) {
    if (errno == EINTR || errno == EAGAIN) return false;
    inputEnded_ = true;
    throw ProgramEnd{ProgramEnd::Reason::EndOfInput};
  }
  if (fds[1].revents != 0) drainWakeups();
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    inputEnded_ = true;
    throw ProgramEnd{ProgramEnd::Reason::EndOfInput};
  }
  return (fds[0].revents & POLLIN) != 0;
}

KeyCode NcursesTerminal::Impl::readKey(std::optional<Instant> deadline) {
  bool inputReady = false;
  for (;;) {
    throwIfEnded();
    if (takeResize()) draw();
    // Never blocks, except for the escape delay after a lone Esc.
    const int key = wgetch(stdscr);
    if (key != ERR) {
      emptyReads_ = 0;
      inputReady = false;
      if (key == interruptKey) {
        sys::noteEndSignal(SIGINT);
        throwIfEnded();
      }
      const KeyCode code = translateKey(key);
      if (!code.empty()) return code;
      continue;
    }
    if (inputReady && ++emptyReads_ >= emptyReadsAtEnd) {
      inputEnded_ = true;
      throwIfEnded();
    }
    if (deadline && *deadline <= now()) return {};
    inputReady = wait(true, deadline);
  }
}

void NcursesTerminal::Impl::sleepUntil(Instant deadline) {
  for (;;) {
    throwIfEnded();
    if (takeResize()) draw();
    if (now() >= deadline) return;
    wait(false, deadline);
  }
}

void NcursesTerminal::Impl::suspend(int keptRows) {
  if (suspended_) return;
  takeResize();
  def_prog_mode();
  reset_shell_mode();  // the modes from before the program, keypad off
  const int kept = std::clamp(keptRows, 0, LINES - 1);
  // Setting the region homes the cursor on many terminals: move after it.
  writeAll(terminalText(capability("sgr0")) + scrollRegionText(kept, LINES - 1) + cursorText(kept, 0) +
           terminalText(capability("cnorm")));
  struct sigaction ignoreStop {};
  sigemptyset(&ignoreStop.sa_mask);
  ignoreStop.sa_flags = SA_RESTART;
  ignoreStop.sa_handler = onStopWhileChildRuns;
  sigaction(SIGTSTP, &ignoreStop, &stopBeforeChild_);
  childRunning = 1;
  suspended_ = true;
}

void NcursesTerminal::Impl::resume(const Screen& screen) {
  if (suspended_) {
    takeResize();  // the child may have seen the terminal resized
    writeAll(scrollRegionText(0, LINES - 1));
    reset_prog_mode();
    keypad(stdscr, TRUE);
    sigaction(SIGTSTP, &stopBeforeChild_, nullptr);
    childRunning = 0;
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
