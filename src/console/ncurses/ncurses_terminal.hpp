#pragma once

#include <memory>
#include <optional>

#include "console/key_code.hpp"
#include "console/screen.hpp"
#include "console/terminal.hpp"

namespace console {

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
