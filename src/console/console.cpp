#include "console/console.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "console/number_reading.hpp"
#include "console/utf8.hpp"

namespace console {

namespace {

constexpr std::size_t maximumLineLength = 255;
constexpr Instant oneSecond = std::chrono::seconds(1);

Instant toInstant(double seconds) {
  return std::chrono::duration_cast<Instant>(std::chrono::duration<double>(seconds));
}

constexpr char tab = '\t';

// The keys a typed line takes: printable ASCII, Tab, and any whole character
// beyond ASCII.
bool producesCharacter(const KeyCode& key) {
  const std::string_view bytes = key.characterBytes();
  if (bytes.size() > 1) return characterLength(bytes) == bytes.size();
  const auto c = static_cast<unsigned char>(key.asCharacter());
  return bytes.size() == 1 && ((c >= 32 && c < 127) || c == tab);
}

}  // namespace

void Console::writeLine(std::string_view text) {
  screen_.write(text);
  screen_.lineEnd();
}

void Console::writePieces(const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces) {
    const auto length = static_cast<int>(piece.size());
    const bool pastTheEdge = cursorColumn() - 1 + length > screenColumns;
    if (pastTheEdge && length <= screenColumns && cursorColumn() > 1) screen_.lineEnd();
    screen_.write(piece);
  }
  screen_.lineEnd();
}

KeyCode Console::waitKey(double pollPauseSeconds) {
  if (pollPauseSeconds > 0) pause(pollPauseSeconds);
  for (;;) {
    updateClockIfDue();
    terminal_.present(screen_);
    const KeyCode key = terminal_.readKey(nextClockUpdate());
    if (!key.empty()) return key;
  }
}

void Console::pause(double seconds) {
  const Instant end = terminal_.now() + toInstant(seconds);
  for (;;) {
    updateClockIfDue();
    terminal_.present(screen_);
    const Instant now = terminal_.now();
    if (now >= end) return;
    const auto due = nextClockUpdate();
    terminal_.sleepUntil(due ? std::min(end, *due) : end);
  }
}

float Console::askNumber(std::string_view question) {
  screen_.write(question);
  screen_.write("? ");
  return readNumber(editLine());
}

std::string Console::askText(std::string_view question) {
  screen_.write(question);
  screen_.write("? ");
  return readText(editLine());
}

std::string Console::editLine() {
  std::string line;
  // Where each typed character landed, so Backspace can blank it again (a
  // line that scrolls the screen moves the characters already typed up),
  // and where its bytes start in the line.
  struct Landed {
    int row;
    int column;
    std::uint64_t scrolls;
    std::size_t start;
  };
  std::vector<Landed> landed;
  for (;;) {
    terminal_.present(screen_);
    // No deadline: the clock does not run while a line is typed.
    const KeyCode key = terminal_.readKey(std::nullopt);
    if (key.is(KeyCode::enter)) break;
    std::size_t keep = landed.size();
    if (key.is(KeyCode::escape)) keep = 0;
    if ((key.is(KeyCode::backspace) || key == KeyCode::extended(KeyCode::Left)) && keep > 0) --keep;
    if (keep < landed.size()) {
      for (std::size_t i = landed.size(); i > keep; --i) {
        const Landed& at = landed[i - 1];
        const auto row = at.row - static_cast<int>(screen_.scrollCount() - at.scrolls);
        screen_.moveCursor(std::max(row, 1), at.column);
        if (row < 1) continue;  // scrolled off the top
        screen_.write(" ");
        screen_.moveCursor(row, at.column);
      }
      line.resize(landed[keep].start);
      landed.resize(keep);
      continue;
    }
    // The limit counts characters, so none is ever cut in half.
    if (producesCharacter(key) && landed.size() < maximumLineLength) {
      const CursorState before = screen_.cursor();
      const std::string_view bytes = key.characterBytes();
      // A Tab stays in the line; on screen it takes one cell, as a blank.
      screen_.write(key.is(tab) ? std::string_view(" ") : bytes);
      landed.push_back(
          {before.scrollDue ? scrollingRows : before.row, before.column, screen_.scrollCount(), line.size()});
      line += bytes;
    }
  }
  screen_.lineEnd();
  // The clock catches up as soon as the line is done.
  updateClockIfDue();
  return line;
}

void Console::startClock() {
  if (clockRunning_) return;
  clockRunning_ = true;
  clockDue_ = terminal_.now();
}

std::optional<Instant> Console::nextClockUpdate() const {
  if (!clockRunning_) return std::nullopt;
  return clockDue_;
}

void Console::updateClockIfDue() {
  if (!clockRunning_) return;
  const Instant now = terminal_.now();
  if (now < clockDue_) return;
  const TimeOfDay time = terminal_.timeOfDay();
  char text[16];
  (void)std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour % 100, time.minute % 100,
                      time.second % 100);
  const CursorState saved = screen_.cursor();
  screen_.moveCursor(1, 70);
  screen_.write(text);
  screen_.lineEnd();
  screen_.restoreCursor(saved);
  // Keep the beat; after a long block (a typed line, the shell) start afresh.
  clockDue_ += oneSecond;
  if (clockDue_ <= now) clockDue_ = now + oneSecond;
}

}  // namespace console
