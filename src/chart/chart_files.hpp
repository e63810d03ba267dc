#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace chart {

// lensdir.cfg or the export file cannot be read or written.
class FileFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// sys::replaceFile, its failure a FileFailure.
void replaceFile(const std::string& path, std::string_view bytes);

}  // namespace chart
