#pragma once

#include <string>
#include <string_view>

namespace chart {

// Replaces the file at path with exactly these bytes, or leaves it as it was.
// The bytes go to a new file beside it, are flushed to the disk and then
// renamed over it; on any failure that new file is removed again and
// FileFailure is thrown. The name is used as given: nothing is added or
// interpreted.
void replaceFile(const std::string& path, std::string_view bytes);

}  // namespace chart
