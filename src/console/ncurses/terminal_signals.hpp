#pragma once

#include <string_view>

namespace console {

// The signal side of the terminal backend. The handlers only record what
// happened and wake the waits:
//  - every signal whose default would end the process asks the run to end
//    (sys::noteEndSignal), except Ctrl-C and Ctrl-\ typed for a child that
//    has the terminal, and the kernel's SIGXFSZ for a write past the file
//    size limit (the write fails instead);
//  - a size change is noted and wakes the wait through resizeWakeFd();
//  - a crash puts the terminal back (the armed restore text, the saved
//    modes, pending input discarded) and then dies of its signal as it
//    would have without us.
// One set of handlers exists at a time; the state is process-wide.
class TerminalSignals {
 public:
  TerminalSignals() = default;
  ~TerminalSignals() { restore(); }
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // The terminal modes a crash puts back and the signal actions the end
  // puts back, taken before curses changes either.
  void saveBeforeCurses();
  // Throws std::runtime_error when the resize wake-up cannot be made.
  void install();
  // Puts back the actions saved before curses; safe to call more than once.
  void restore();

  // True once for each size change since the last call.
  bool takeResize();
  // Makes the next takeResize() true: the size may have changed unseen.
  void checkSizeAgain();
  int resizeWakeFd() const { return resizeRead_; }

  // While a child has the terminal, Ctrl-C, Ctrl-\ and Ctrl-Z are its own.
  void childStarts();
  void childEnded();

  // What a crash writes to the terminal before the modes go back (cut to
  // what fits a fixed buffer); disarmed, a crash writes nothing.
  void armCrashRestore(std::string_view text);
  void disarmCrashRestore();

 private:
  int resizeRead_ = -1;
  bool installed_ = false;
  bool ownAlternateStack_ = false;
  bool childRunning_ = false;
};

}  // namespace console
