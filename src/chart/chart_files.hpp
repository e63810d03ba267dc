#pragma once

#include <string>
#include <string_view>

namespace chart {

// sys::replaceFile, its failure the program's FileFailure.
void replaceFile(const std::string& path, std::string_view bytes);

}  // namespace chart
