/*
 * Queues key presses and idle stretches, then hands them out as the code being tested waits. The
 * clock moves only in readKey and sleepUntil, by what the script or the deadline says, so repeated
 * runs see the same times. Both record the wait first, so onWait and the snapshots get the screen
 * as it stood before any time passed.
 */
#include "support/scripted_terminal.hpp"

#include <algorithm>

#include "console/failure.hpp"
#include "console/utf8.hpp"

namespace console {

ScriptedTerminal::ScriptedTerminal() { setTimeOfDay(9, 5, 0); }

ScriptedTerminal& ScriptedTerminal::type(std::string_view characters) {
  // A character beyond ASCII is one key; a byte that starts none is a key of its own.
  for (std::size_t at = 0; at < characters.size();) {
    const std::size_t length = std::max<std::size_t>(characterLength(characters.substr(at)), 1);
    script_.push_back(Step{length == 1 ? KeyCode::character(characters[at])
                                       : KeyCode::character(characters.substr(at, length))});
    at += length;
  }
  return *this;
}

ScriptedTerminal& ScriptedTerminal::press(KeyCode key) {
  script_.push_back(Step{key});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::idle(std::chrono::milliseconds duration) {
  script_.push_back(Step{KeyCode{}, duration});
  return *this;
}

void ScriptedTerminal::setTimeOfDay(int hour, int minute, int second) {
  // Midnight moves, not the clock, so deadlines already taken from now_ still hold. At
  // construction now_ is 0, and 9:05:00 puts midnight at -32700 s.
  dayStart_ = now_ - std::chrono::hours(hour) - std::chrono::minutes(minute) - std::chrono::seconds(second);
}

TimeOfDay ScriptedTerminal::timeOfDay() {
  const auto sinceMidnight =
      std::chrono::duration_cast<std::chrono::seconds>(now_ - dayStart_).count() % 86400;
  return TimeOfDay{static_cast<int>(sinceMidnight / 3600), static_cast<int>(sinceMidnight / 60 % 60),
                   static_cast<int>(sinceMidnight % 60)};
}

void ScriptedTerminal::record(WaitKind kind) {
  // readKey looks at the script only after this, so onWait can still add keys for the very wait it
  // is told of.
  if (onWait) onWait(presented_, kind);
  if (keepSnapshots_) snapshots_.push_back(Snapshot{presented_, now_, kind});
}

KeyCode ScriptedTerminal::readKey(std::optional<Instant> deadline) {
  record(WaitKind::Key);
  for (;;) {
    if (script_.empty()) throw ProgramEnd{ProgramEnd::Reason::EndOfInput};
    Step& step = script_.front();
    if (!step.key.empty()) {
      const KeyCode key = step.key;
      script_.pop_front();
      return key;
    }
    // The deadline falls within this stretch, and the unused part stays for the next call: 500 ms
    // of idling with a deadline 200 ms away returns an empty key and leaves 300 ms. A deadline
    // already past returns at once without turning the clock back.
    if (deadline && *deadline <= now_ + step.idle) {
      const Instant waited = std::max(Instant{}, *deadline - now_);
      step.idle -= waited;
      now_ += waited;
      return KeyCode{};
    }
    now_ += step.idle;
    script_.pop_front();
  }
}

void ScriptedTerminal::sleepUntil(Instant deadline) {
  record(WaitKind::Pause);
  now_ = std::max(now_, deadline);
}

void ScriptedTerminal::present(const Screen& screen) {
  if (calls_.empty() || calls_.back() != "present") calls_.emplace_back("present");
  presented_ = screen;
}

void ScriptedTerminal::suspend(int keptRows) {
  calls_.push_back("suspend " + std::to_string(keptRows));
  suspended_ = true;
}

void ScriptedTerminal::resume(const Screen& screen) {
  calls_.emplace_back("resume");
  suspended_ = false;
  presented_ = screen;
}

void ScriptedTerminal::keepPageAtEnd(const Screen& screen) {
  calls_.emplace_back("keep page at end");
  presented_ = screen;
}

}  // namespace console
