/*
 * Builds box rows as strings, with columns counted from 1 and indexes from 0; printing is left to
 * the caller.
 */
#include "app/box.hpp"

#include <stdexcept>

namespace app {

std::string boxLine(std::string_view text, int textColumn, int leftBar, int rightBar) {
  std::string line(static_cast<std::size_t>(rightBar), ' ');
  line[static_cast<std::size_t>(leftBar - 1)] = '|';
  line[static_cast<std::size_t>(rightBar - 1)] = '|';
  if (!text.empty()) {
    // Ten characters at column 67 end in column 76: 67 + 10 = 77 is not above a right bar at 77,
    // so they fit; column 68 would throw.
    if (textColumn <= leftBar || textColumn + static_cast<int>(text.size()) > rightBar) {
      throw std::logic_error("box text does not fit its box");
    }
    line.replace(static_cast<std::size_t>(textColumn - 1), text.size(), text);
  }
  return line;
}

std::string boxBorder(int firstColumn, int lastColumn) {
  return std::string(static_cast<std::size_t>(firstColumn - 1), ' ') +
         std::string(static_cast<std::size_t>(lastColumn - firstColumn + 1), '-');
}

}  // namespace app
