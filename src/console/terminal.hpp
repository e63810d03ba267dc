#pragma once

#include <chrono>
#include <optional>

#include "console/key_code.hpp"
#include "console/screen.hpp"

namespace console {

// Monotonic time since the terminal started.
using Instant = std::chrono::nanoseconds;

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// What a backend does: present the screen model and supply keys and time.
// Keys are read only when the program asks for one; keys pressed meanwhile
// stay queued in order. Every blocking call throws ProgramEnd when input has
// ended or a terminating signal arrived.
class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows the model as it stands, so a page appears whole.
  virtual void present(const Screen& screen) = 0;

  // Blocks until a key arrives or the deadline passes (empty code then);
  // without a deadline, waits for a key as long as it takes. A deadline that
  // has passed makes it a poll that returns at once.
  virtual KeyCode readKey(std::optional<Instant> deadline) = 0;

  // Blocks until the deadline without reading keys.
  virtual void sleepUntil(Instant deadline) = 0;

  virtual Instant now() = 0;
  virtual TimeOfDay timeOfDay() = 0;

  // Hands the terminal to a child process in its normal modes, below the
  // given number of rows kept on screen; resume takes it back and repaints.
  virtual void suspend(int keptRows) = 0;
  virtual void resume(const Screen& screen) = 0;

  // Asks the terminal to leave the last page on the terminal when the program
  // ends, instead of clearing it.
  virtual void keepPageAtEnd(const Screen& screen) = 0;
};

}  // namespace console
