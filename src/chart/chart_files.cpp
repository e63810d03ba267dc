#include "chart/chart_files.hpp"

#include <system_error>

#include "console/failure.hpp"
#include "sys/atomic_file.hpp"

namespace chart {

void replaceFile(const std::string& path, std::string_view bytes) {
  try {
    sys::replaceFile(path, bytes);
  } catch (const std::system_error& failure) {
    throw console::FileFailure(failure.what());
  }
}

}  // namespace chart
