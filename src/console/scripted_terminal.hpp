#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "console/terminal.hpp"

namespace console {

// A terminal for tests: keys come from a script, time is virtual (a pause
// passes at once), and the presented screen is kept at every wait. When the
// script runs out, input has ended.
class ScriptedTerminal final : public Terminal {
 public:
  enum class WaitKind { Key, Pause };
  struct Snapshot {
    Screen screen;
    Instant at;
    WaitKind kind;
  };

  ScriptedTerminal();

  // The script: keys in the order pressed, and stretches of time in which
  // nothing is pressed.
  ScriptedTerminal& type(std::string_view characters);
  ScriptedTerminal& press(KeyCode key);
  ScriptedTerminal& idle(std::chrono::milliseconds duration);
  bool scriptDone() const { return script_.empty(); }

  void setTimeOfDay(int hour, int minute, int second);
  // Keeping every snapshot costs memory; long runs use onWait instead.
  void keepSnapshots(bool keep) { keepSnapshots_ = keep; }
  std::function<void(const Screen&, WaitKind)> onWait;

  const std::vector<Snapshot>& snapshots() const { return snapshots_; }
  const Screen& presented() const { return presented_; }
  int suspendCount() const { return suspendCount_; }
  bool suspended() const { return suspended_; }
  int keptRows() const { return keptRows_; }
  bool pageKept() const { return pageKept_; }

  void present(const Screen& screen) override { presented_ = screen; }
  KeyCode readKey(std::optional<Instant> deadline) override;
  void sleepUntil(Instant deadline) override;
  Instant now() override { return now_; }
  TimeOfDay timeOfDay() override;
  void suspend(int keptRows) override;
  void resume(const Screen& screen) override;
  void keepPageAtEnd(const Screen& screen) override;

 private:
  struct Step {
    KeyCode key;     // pressed when not empty
    Instant idle{};  // otherwise time passing
  };
  void record(WaitKind kind);

  std::deque<Step> script_;
  std::vector<Snapshot> snapshots_;
  bool keepSnapshots_ = true;
  Screen presented_;
  Instant now_{};
  Instant dayStart_{};  // virtual time of the last midnight
  int suspendCount_ = 0;
  bool suspended_ = false;
  int keptRows_ = 0;
  bool pageKept_ = false;
};

}  // namespace console
