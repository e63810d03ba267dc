#pragma once

// The ncurses backend's own parts, shared by its files and by nothing else.

#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "console/key_decoder.hpp"
#include "console/ncurses/ncurses_parts.hpp"
#include "console/ncurses/ncurses_terminal.hpp"
#include "console/ncurses/terminal_signals.hpp"

// Last: curses defines many short macros.
#include <curses.h>

namespace console {

// How long the rest of an escape sequence may take, so Esc is not held long.
constexpr int escapeDelayMs = 25;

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
  // Bracketed paste, where the terminal has it: a pasted line break is then
  // told from Enter (the key decoder stops the paste's typing there).
  std::string pasteOn_;
  std::string pasteOff_;
  std::optional<Screen> shown_;
  std::optional<Screen> keptPage_;
  bool relayout_ = true;  // erase the window before the next draw
  bool suspended_ = false;
  bool inputEnded_ = false;
  int emptyReads_ = 0;
  bool finished_ = false;
};

}  // namespace console
