// Typed lines: any bytes must read as a finite number or fail cleanly.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/failure.hpp"
#include "console/number_reading.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  try {
    const float value = console::readNumber(line);
    if (!std::isfinite(value)) std::abort();
  } catch (const console::EntryFailure&) {
  }
  const std::string text = console::readText(line);
  if (text.size() > line.size()) std::abort();
  return 0;
}
