#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "cases/option.hpp"
#include "optics/sensor_format.hpp"

namespace cases {

// How a format was named: one of the program's four rows, an optical format
// "1/N", or a size "WxH" in millimetres.
enum class FormatKind { Classic, Optical, Size };

struct FormatChoice {
  optics::SensorFormat sensor;
  FormatKind kind;
  // The same sizes worked out in double from the decimals typed.
  double widthMm = 0;
  double heightMm = 0;
};

// The name the text output gives a format: "1/2 inch", "1/2.8 inch 16:9",
// "5.6x3.1 mm".
std::string formatLabel(std::string_view formatText, std::string_view aspectText, const FormatChoice& choice);

// The rows of a batch name a few formats over and over, so the last few
// read are kept.
class FormatReader {
 public:
  // A format as --format and --aspect name it: a key a to d, a label 1/3,
  // 1/2, 2/3 or 1 (exactly the program's rows), 1/N or 1/N.N (diagonal by
  // the optical format rule, 4:3), or WxH in mm; an aspect W:H keeps a named
  // format's diagonal. Raises CaseFailure for anything else.
  const FormatChoice& read(std::string_view formatText, std::string_view aspectText, Option option);

 private:
  struct Entry {
    std::string formatText;
    std::string aspectText;
    FormatChoice choice{};
    bool held = false;
  };
  std::array<Entry, 8> entries_;
  std::size_t next_ = 0;
  std::size_t last_ = 0;
};

}  // namespace cases
