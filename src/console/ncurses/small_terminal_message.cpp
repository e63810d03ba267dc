/*
 * Fills lines word by word up to the terminal's width; the height is only quoted in the text, so
 * there can be more lines than rows.
 */
#include <string>
#include <vector>

#include "console/ncurses/ncurses_parts.hpp"
#include "console/screen.hpp"

namespace console {

std::vector<std::string> smallTerminalMessage(int width, int height) {
  const std::string text = "Teleoptimetrics II needs a terminal of at least " +
                           std::to_string(screenColumns) + " x " + std::to_string(screenRows) +
                           "; this one is " + std::to_string(width) + " x " + std::to_string(height) +
                           ". Please enlarge it.";
  std::vector<std::string> lines;
  // With a limit of zero the cutting loop below would never shorten a word, and never end.
  if (width < 1) return lines;
  const auto limit = static_cast<std::size_t>(width);
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() <= limit) {
      line += ' ' + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    // A word wider than the terminal is cut into pieces.
    while (word.size() > limit) {
      lines.push_back(word.substr(0, limit));
      word.erase(0, limit);
    }
    // What is left fits and stays open for more words: at width 10, "Teleoptime" is cut off and
    // "trics" grows to "trics II".
    line = word;
  }
  // The loop stores a line only when the next word overflows it.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace console
