// lensdir.cfg as any bytes: a value of at most 255 characters (4 bytes each at most) or nothing,
// and a value written back reads back the same when it holds no quote.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chart/export_directory.hpp"
#include "format/quoted_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto value = chart::readExportDirectory(bytes);
  if (value && value->size() > 255 * 4) std::abort();
  if (value && value->find('"') == std::string::npos && value->find('\x1a') == std::string::npos) {
    const auto again = chart::readExportDirectory(format::quotedTextItem(*value) + "\r\n");
    if (!again || *again != *value) std::abort();
  }
  return 0;
}
