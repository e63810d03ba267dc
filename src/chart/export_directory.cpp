#include "chart/export_directory.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <system_error>

#include "chart/chart_files.hpp"
#include "console/failure.hpp"
#include "format/quoted_text.hpp"
#include "sys/file_descriptor.hpp"
#include "sys/regular_file.hpp"

namespace chart {

namespace {

constexpr std::string_view directoryQuestion =
    "Enter Drive and Directory to place LENSES.DAT  (ex. 'c:\\wp\\')";

constexpr char endOfFileMark = 26;
constexpr std::size_t longestValue = 255;
constexpr std::string_view lineEnd = "\r\n";

// What the first item can need once its leading blanks are skipped: a quote
// and the longest value. Nothing after that changes the value, so nothing
// after it is read.
constexpr std::size_t longestItem = 1 + longestValue;

// The front of lensdir.cfg that decides its first item, leading blanks
// skipped as they come: a FIFO, a device or a huge file cannot hold the
// program up or fill its memory.
std::string firstItemBytes() {
  const std::string name(exportDirectoryFile);
  try {
    const sys::FileDescriptor file = sys::openRegularFile(name);
    std::string item;
    std::array<char, 4096> buffer{};
    for (;;) {
      const std::size_t wanted = item.empty() ? buffer.size() : longestItem - item.size();
      const std::size_t got = sys::readSome(file.get(), std::span(buffer).first(wanted), name);
      if (got == 0) return item;
      std::string_view bytes(buffer.data(), got);
      if (item.empty()) bytes.remove_prefix(std::min(bytes.find_first_not_of(' '), bytes.size()));
      item.append(bytes.substr(0, longestItem - item.size()));
      if (item.size() == longestItem) return item;
    }
  } catch (const std::system_error& failure) {
    throw console::FileFailure(failure.what());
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
  // A value is complete at its end mark or at its 255th character.
  if (end == std::string_view::npos && rest.size() < longestValue) return std::nullopt;
  return std::string(rest.substr(0, std::min(end, longestValue)));
}

std::string loadExportDirectory() {
  std::optional<std::string> directory = readExportDirectory(firstItemBytes());
  if (!directory) throw console::FileFailure("lensdir.cfg ends before its value");
  return *std::move(directory);
}

void keepExportDirectory(std::string_view directory) {
  replaceFile(std::string(exportDirectoryFile), format::quotedTextItem(directory) + std::string(lineEnd));
}

void askExportDirectory(console::Console& console) {
  console.clearScreen();
  console.setColour(11);
  console.writeLine();
  console.writeLine();
  keepExportDirectory(console.askText(directoryQuestion));
}

}  // namespace chart
