#include "chart/export_directory.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "chart/chart_files.hpp"
#include "format/quoted_text.hpp"
#include "sys/file.hpp"
#include "sys/regular_file.hpp"
#include "sys/system_failure.hpp"

namespace chart {

namespace {

constexpr std::string_view directoryQuestion =
    "Enter Drive and Directory to place LENSES.DAT  (ex. 'c:\\wp\\')";

constexpr char endOfFileMark = 26;
constexpr std::size_t longestValue = 255;    // characters
constexpr std::size_t longestCharacter = 4;  // bytes of UTF-8
constexpr std::string_view lineEnd = "\r\n";

// What the first item can need once the leading blanks are skipped: a quote and the longest value. Nothing
// after that changes the value, so nothing after it is read.
constexpr std::size_t longestItem = 1 + longestValue * longestCharacter;

// The bytes of the first character of text: a UTF-8 lead byte with the
// continuation bytes that follow it, or any other byte alone.
std::size_t characterBytes(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  const std::size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::size_t taken = 1;
  while (taken < length && taken < text.size() && (static_cast<unsigned char>(text[taken]) & 0xC0) == 0x80) {
    ++taken;
  }
  return taken;
}

// The front of text up to its 255th character, characters kept whole, and
// whether it holds all 255.
std::string_view firstCharacters(std::string_view text, bool& full) {
  std::size_t bytes = 0;
  std::size_t count = 0;
  for (; count < longestValue && bytes < text.size(); ++count) bytes += characterBytes(text.substr(bytes));
  full = count == longestValue;
  return text.substr(0, bytes);
}

// The front of lensdir.cfg that decides its first item, leading blanks
// skipped as they come: a FIFO, a device or a huge file
// cannot hold the program up or fill its memory.
std::string firstItemBytes() {
  const std::string name(exportDirectoryFile);
  try {
    const sys::File file = sys::openRegularFile(name);
    std::string item;
    std::array<char, 4096> buffer{};
    for (;;) {
      const std::size_t wanted = item.empty() ? buffer.size() : longestItem - item.size();
      // Opened without blocking: a regular file always has its bytes at hand.
      const std::size_t got = file.readSome(std::span(buffer).first(wanted)).value_or(0);
      if (got == 0) return item;
      std::string_view bytes(buffer.data(), got);
      if (item.empty()) bytes.remove_prefix(std::min(bytes.find_first_not_of(' '), bytes.size()));
      item.append(bytes.substr(0, longestItem - item.size()));
      if (item.size() == longestItem) return item;
    }
  } catch (const sys::SystemFailure& failure) {
    throw FileFailure(failure.what());
  }
}

}  // namespace

std::optional<std::string> readExportDirectory(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find(endOfFileMark));
  const std::size_t start = bytes.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  const bool quoted = bytes[start] == '"';
  const std::string_view rest = bytes.substr(quoted ? start + 1 : start);
  const std::size_t end = rest.find_first_of(quoted ? "\"" : ",\r\n");
  bool full = false;
  const std::string_view value = firstCharacters(rest.substr(0, end), full);
  // A value is complete at its end mark or at its 255th character.
  if (end == std::string_view::npos && !full) return std::nullopt;
  return std::string(value);
}

std::string loadExportDirectory() {
  std::optional<std::string> directory = readExportDirectory(firstItemBytes());
  if (!directory) throw FileFailure("lensdir.cfg holds no directory");
  return *std::move(directory);
}

namespace {

// Replaces lensdir.cfg with the directory as a quoted text item and CR LF.
void keepExportDirectory(std::string_view directory) {
  replaceFile(std::string(exportDirectoryFile), format::quotedTextItem(directory) + std::string(lineEnd));
}

}  // namespace

void askExportDirectory(console::Console& console) {
  console.clearScreen();
  console.setColour(console::LightCyan);
  console.writeLine();
  console.writeLine();
  keepExportDirectory(console.askText(directoryQuestion));
}

}  // namespace chart
