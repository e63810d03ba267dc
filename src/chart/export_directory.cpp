#include "chart/export_directory.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "chart/atomic_file.hpp"
#include "console/failure.hpp"
#include "format/quoted_text.hpp"
#include "sys/file_descriptor.hpp"

namespace chart {

namespace {

constexpr std::string_view directoryQuestion =
    "Enter Drive and Directory to place LENSES.DAT  (ex. 'c:\\wp\\')";

constexpr char endOfFileMark = 26;
constexpr std::size_t longestValue = 255;
constexpr std::string_view lineEnd = "\r\n";

[[noreturn]] void fail(std::string_view what, int error) {
  throw console::FileFailure(std::string(what) + " " + std::string(exportDirectoryFile) + ": " +
                             std::strerror(error));
}

std::string readExportDirectoryFile() {
  const sys::FileDescriptor file(::open(std::string(exportDirectoryFile).c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.isOpen()) fail("cannot open", errno);
  std::string bytes;
  std::array<char, 4096> buffer;
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail("cannot read", errno);
    if (got == 0) return bytes;
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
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
  std::optional<std::string> directory = readExportDirectory(readExportDirectoryFile());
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
