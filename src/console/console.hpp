#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_code.hpp"
#include "console/palette.hpp"
#include "console/screen.hpp"
#include "console/terminal.hpp"

namespace console {

// The operations every page is written in. Pages draw into the screen model;
// the terminal presents it whenever the program waits, so a page appears whole.
class Console {
 public:
  explicit Console(Terminal& terminal) : terminal_(terminal) {}

  void clearScreen() { screen_.clear(); }
  // A colour of the palette, or one blinking.
  void setColour(int colour) { screen_.setColour(colour); }
  void moveCursor(int row, int column) { screen_.moveCursor(row, column); }
  void writeText(std::string_view text) { screen_.write(text); }
  void writeLine(std::string_view text = {});
  int cursorRow() const { return screen_.cursorRow(); }
  int cursorColumn() const { return screen_.cursorColumn(); }

  // A filled template line: a piece that would run past column 80, and fits
  // on a line of its own, starts on the next line. Ends the line.
  void writePieces(const std::vector<std::string>& pieces);

  // A single-key wait: after the page's pause before polling, blocks until a
  // key arrives, keeping the clock going meanwhile.
  KeyCode waitKey(double pollPauseSeconds = 0.0);
  // Waits without reading keys; the clock keeps going.
  void pause(double seconds);

  // Writes the question and "? ", then edits a line until Enter.
  float askNumber(std::string_view question);
  std::string askText(std::string_view question);

  void startClock();

  // Shows the model now, for output that the operator must see before a slow
  // device answers.
  void present() { terminal_.present(screen_); }

  const Screen& screen() const { return screen_; }
  Terminal& terminal() { return terminal_; }

 private:
  std::string editLine();
  void updateClockIfDue();
  std::optional<Instant> nextClockUpdate() const;

  Terminal& terminal_;
  Screen screen_;
  bool clockRunning_ = false;
  Instant clockDue_{};
};

}  // namespace console
