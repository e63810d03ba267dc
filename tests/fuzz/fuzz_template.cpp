// Every template of the program filled with arbitrary floats (subnormals, the
// largest float, negative zero, infinities and NaNs too): never "inf" or
// "nan" in a line, and nothing but std::invalid_argument for a non-finite value.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "format/number_text.hpp"
#include "format/result_lines.hpp"
#include "format/template.hpp"

namespace {

void check(const std::string& line) {
  for (const char* bad : {"inf", "nan", "INF", "NAN"}) {
    if (line.find(bad) != std::string::npos) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view chosen = format::resultTemplates[data[0] % format::resultTemplates.size()];
  ++data, --size;
  std::vector<format::Value> values;
  bool finite = true;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const char c = chosen[i];
    const bool numeric = c == '#' && (i == 0 || (chosen[i - 1] != '#' && chosen[i - 1] != '.'));
    if (numeric) {
      float x = 0;
      if (size >= sizeof x) {
        std::memcpy(&x, data, sizeof x);
        data += sizeof x, size -= sizeof x;
      }
      finite = finite && std::isfinite(x);
      values.emplace_back(x);
    } else if (c == '&') {
      values.emplace_back(std::string_view("metres"));
    }
  }
  try {
    const auto pieces = format::fillTemplate(chosen, values);
    if (!finite) std::abort();  // a non-finite value must be refused
    check(format::joinPieces(pieces));
  } catch (const std::invalid_argument&) {
    if (finite) std::abort();
  }
  for (const format::Value& value : values) {
    if (const float* x = std::get_if<float>(&value); x && std::isfinite(*x))
      check(format::plainNumberText(*x));
  }
  return 0;
}
