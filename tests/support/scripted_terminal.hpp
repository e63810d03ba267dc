#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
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
  bool suspended() const { return suspended_; }
  // The calls that change what the terminal shows, in order: "present" (once
  // for a run of them), "suspend <kept rows>", "resume", "keep page at end".
  const std::vector<std::string>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

  void present(const Screen& screen) override;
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
  bool suspended_ = false;
  std::vector<std::string> calls_;
};

}  // namespace console
