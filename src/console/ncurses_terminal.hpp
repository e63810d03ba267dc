#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/key_code.hpp"
#include "console/screen.hpp"
#include "console/terminal.hpp"

namespace console {

// How curses shows one of the program's colour numbers.
struct CellStyle {
  int colour = 7;  // ANSI colour: 0-15 on a 16-colour terminal, else 0-7
  bool bold = false;
  bool blink = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// terminalColours is what the terminal offers: 16 or more, or 8 (the bright
// half is then drawn bold). Numbers 16-31 are 0-15 blinking.
CellStyle cellStyle(int colour, int terminalColours);

// The key code for a curses key number, or for a byte below 128. An empty
// code means no key: a resize or mouse event, or a byte beyond ASCII (those
// come whole as characters from the key decoder instead).
KeyCode translateKey(int cursesKey);

// What stands on the terminal instead of the page while it is too small,
// wrapped to its width.
std::vector<std::string> smallTerminalMessage(int width, int height);

// The real terminal, through ncurses, on standard input and output.
//
// Running a child in the same terminal:
//   terminal.present(page);        // the header rows the child runs below
//   terminal.suspend(keptRows);    // normal modes, scrolling below the header
//   ... fork, exec, waitpid ...
//   terminal.resume(page);         // program modes back, page repainted
// Ctrl-C, Ctrl-\ and Ctrl-Z typed while suspended belong to the child: they
// neither end nor stop the program. Hang-up, termination and the other
// ending signals still end it, at the next wait. A child that takes the
// terminal's foreground process group must hand it back before resume
// (interactive shells do); resume reads the size again, since the size
// changes went to the child.
class NcursesTerminal final : public Terminal {
 public:
  // Throws std::runtime_error when standard input or output is not a
  // terminal, or curses cannot drive it. One may exist at a time.
  NcursesTerminal();
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void present(const Screen& screen) override;
  KeyCode readKey(std::optional<Instant> deadline) override;
  void sleepUntil(Instant deadline) override;
  Instant now() override;
  TimeOfDay timeOfDay() override;
  void suspend(int keptRows) override;
  void resume(const Screen& screen) override;
  void keepPageAtEnd(const Screen& screen) override;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace console
