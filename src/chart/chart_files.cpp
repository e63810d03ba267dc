/*
 * Gives chart code one exception type to catch: a system failure leaves here as FileFailure with
 * its message kept.
 */
#include "chart/chart_files.hpp"

#include "sys/atomic_file.hpp"
#include "sys/system_failure.hpp"

namespace chart {

void replaceFile(const std::string& path, std::string_view bytes) {
  try {
    sys::replaceFile(path, bytes);
  } catch (const sys::SystemFailure& failure) {
    throw FileFailure(failure.what());
  }
}

}  // namespace chart
