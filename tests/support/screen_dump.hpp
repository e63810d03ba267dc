#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/screen.hpp"
#include "support/source_paths.hpp"

namespace testing_support {

// One row of the screen as text, trailing blanks removed.
inline std::string rowText(const console::Screen& screen, int row) {
  std::string text(screen.rowText(row));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// One row exactly, all 80 columns.
inline std::string fullRow(const console::Screen& screen, int row) {
  return std::string(screen.rowText(row));
}

// The colour of each written (non-blank) cell of a row, as one character a
// cell: '.' for a blank, else the colour in base 32 (0-9, a-v).
inline std::string colourRow(const console::Screen& screen, int row) {
  static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuv";
  std::string layer;
  for (int column = 1; column <= console::screenColumns; ++column) {
    const console::Cell& cell = screen.at(row, column);
    layer += cell.character == ' ' ? '.' : digits[cell.colour & 31];
  }
  layer.erase(layer.find_last_not_of('.') + 1);
  return layer;
}

// Every written cell of the row is in the one colour.
inline bool inColour(const console::Screen& screen, int row, char colour) {
  const std::string layer = colourRow(screen, row);
  return !layer.empty() && layer.find_first_not_of(std::string(".") + colour) == std::string::npos;
}

// 25 lines of text, then 25 lines of colours: the golden-file form of a page.
inline std::string dump(const console::Screen& screen) {
  std::ostringstream out;
  for (int row = 1; row <= console::screenRows; ++row) out << rowText(screen, row) << '\n';
  out << "--- colours ---\n";
  for (int row = 1; row <= console::screenRows; ++row) out << colourRow(screen, row) << '\n';
  return out.str();
}

// The golden dump of a page, kept under tests/golden/. With TELEOPT_UPDATE_GOLDEN
// set in the environment the file is written from the screen instead.
inline std::string golden(const std::string& name, const console::Screen& screen) {
  const std::filesystem::path path = goldenDirectory() / (name + ".txt");
  if (std::getenv("TELEOPT_UPDATE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << dump(screen);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testing_support
