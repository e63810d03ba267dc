#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace cases {

// The shortest text that reads back to the same float ("0.1", "12.8",
// "1e+20"), appended to out. The value is finite: every stored value is.
void appendShortestNumber(std::string& out, float x);
std::string shortestNumberText(float x);
// The same for a double.
void appendShortestNumber(std::string& out, double x);

// The same text found by printf, for a standard library without a
// floating to_chars (emscripten's); `asFloat` reads it back as a float.
// Writes at most ShortestTextMemo::longest bytes at `at`; its length.
std::size_t writeShortestByPrintf(double x, bool asFloat, char* at);

// The shortest texts of the doubles written lately, found by their bits: a
// batch writes the same sensor sizes and lenses row after row, and finding
// the shortest text is the dearest part of writing a figure.
class ShortestTextMemo {
 public:
  static constexpr std::size_t longest = 24;  // "-2.2250738585072014e-308"

  // The text of x at `at`, which has room for longest bytes; its length.
  std::size_t write(double x, char* at);

 private:
  struct Entry {
    std::uint64_t bits = 0;
    std::uint8_t size = 0;  // 0: empty
    std::array<char, longest> text{};
  };
  static constexpr int slotBits = 9;
  std::array<Entry, std::size_t{1} << slotBits> entries_{};
};

}  // namespace cases
